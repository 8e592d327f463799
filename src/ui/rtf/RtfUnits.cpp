// SPDX-License-Identifier: GPL-3.0-or-later
// Length units shared by the RTF reader and writer: twips in the file, pixels in the document.
#include "ui/rtf/RtfUnits.h"

#include <cmath>

namespace wfw {

double TwipsToPixels(int twips) {
    return twips / 15.0;
}

int PixelsToTwips(double pixels) {
    return static_cast<int>(std::lround(pixels * 15.0));
}

} // namespace wfw
