// SPDX-License-Identifier: GPL-3.0-or-later
// Length units shared by the RTF reader and writer: twips in the file, pixels in the document.
#pragma once

namespace wfw {

// The document lays out at 96 pixels per inch; an inch has 1440 twips.
double TwipsToPixels(int twips);
int PixelsToTwips(double pixels);

} // namespace wfw
