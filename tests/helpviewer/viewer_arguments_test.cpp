// The help viewer's parameters as the main window passes them.
#include "helpviewer/ViewerArguments.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The parser runs on plain argument lists, without a window or process. Accepted lists are
// compared field by field, including a path with a space, an absent window and a hexadecimal id;
// refused ones must also leave a message in error.
TEST(ViewerArguments, ReadsTheMainWindowsCall) {
    QString error;
    const auto parsed =
        wfw::ParseViewerArguments({u"-reuse-instance"_s, u"-plugin"_s, u"71303171"_s,
                                   u"/opt/Wiegen fest/Wiegenfestwacht.pdf"_s},
                                  &error);
    ASSERT_TRUE(parsed) << error.toStdString();
    EXPECT_TRUE(parsed->reuseInstance);
    EXPECT_EQ(parsed->hostWindow, 71303171u);
    EXPECT_EQ(parsed->file, u"/opt/Wiegen fest/Wiegenfestwacht.pdf"_s);

    const auto alone = wfw::ParseViewerArguments({u"hilfe.pdf"_s}, &error);
    ASSERT_TRUE(alone);
    EXPECT_FALSE(alone->reuseInstance);
    EXPECT_FALSE(alone->hostWindow);
    EXPECT_EQ(
        wfw::ParseViewerArguments({u"-plugin"_s, u"0x4400003"_s, u"a.pdf"_s}, &error)->hostWindow,
        0x4400003u);
}

TEST(ViewerArguments, RejectsWhatMakesNoSense) {
    // With only -plugin and a.pdf, the file name stands where the id belongs. 99999999999 is above
    // 4294967295, the largest 32-bit number.
    const QStringList wrong[] = {
        {},
        {u"-reuse-instance"_s},
        {u"-plugin"_s},
        {u"-plugin"_s, u"a.pdf"_s},
        {u"-plugin"_s, u"0"_s, u"a.pdf"_s},
        {u"-plugin"_s, u"99999999999"_s, u"a.pdf"_s},
        {u"-zoom"_s, u"a.pdf"_s},
        {u"a.pdf"_s, u"b.pdf"_s},
    };
    for (const QStringList &arguments : wrong) {
        // Fresh for each case, so that an earlier message cannot pass for this one's.
        QString error;
        EXPECT_FALSE(wfw::ParseViewerArguments(arguments, &error))
            << arguments.join(u' ').toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
}

} // namespace
