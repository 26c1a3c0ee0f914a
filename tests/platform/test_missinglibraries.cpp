// SPDX-License-Identifier: MIT
// The CHM reader, the JPEG decoder and the Wayland probe built to open libraries that do not
// exist: each gives the answer it gives for data it cannot use, and nothing crashes or waits.
#include <gtest/gtest.h>

#include <QFile>

#include "platform/help/chmfile.h"
#include "platform/pictures/jpegimage.h"
#include "platform/display/waylandprobe.h"
#include "support/waylandserver.h"

namespace {

// The help viewer says that chmlib is missing; the checks of the path itself come first and
// still tell a missing file apart.
TEST(MissingLibraryTest, SoundHelpFileNeedsTheMissingChmlib)
{
    const ChmFile chm(VELMO_HELP_FILE);
    EXPECT_FALSE(chm.isOpen());
    EXPECT_EQ(chm.failure(), ChmFile::Failure::NoLibrary);
    EXPECT_TRUE(chm.objects().empty());
    EXPECT_FALSE(chm.read("/index.htm"));
    EXPECT_FALSE(chm.resolveContext(1000));
    EXPECT_EQ(ChmFile(std::string(VELMO_HELP_FILE) + ".absent").failure(), ChmFile::Failure::Missing);
}

// The about box draws no background, as for a picture that cannot be decoded.
TEST(MissingLibraryTest, BackgroundDecodesToNullWithoutLibjpeg)
{
    QFile file(VELMO_ASSETS_DIR "/about/background.jpg");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(decodeJpeg(file.readAll()).isNull());
}

// Without libwayland-client even a compositor that answers is not reached: start-up falls
// back to X11.
TEST(MissingLibraryTest, CompositorUnreachedWithoutLibwaylandClient)
{
    const WaylandServer server;
    ASSERT_TRUE(server.listening());
    EXPECT_FALSE(compositorAnswers());
}

} // namespace
