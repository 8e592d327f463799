// SPDX-License-Identifier: GPL-3.0-or-later
// Playback on ALSA's default device, captured through a file sink instead of a sound card.
#include "platform_sound/AlsaSound.h"
#include "sound_test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <alsa/asoundlib.h>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>

namespace wfw {
namespace {

// Points ALSA's configuration at the system's own plus the given lines (which redefine
// "default"; "%1" in them stands for a temporary folder), for the lifetime of the object.
class AlsaConfig {
  public:
    explicit AlsaConfig(const QString &lines) {
        const QString conf = dir_.filePath(QStringLiteral("asound.conf"));
        QFile file(conf);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QString(lines).replace(QStringLiteral("%1"), dir_.path()).toUtf8());
        file.close();
        const QString path =
            QString::fromLocal8Bit(snd_config_topdir()) + QStringLiteral("/alsa.conf:") + conf;
        setenv("ALSA_CONFIG_PATH", path.toLocal8Bit().constData(), 1);
        snd_config_update_free_global();
    }
    ~AlsaConfig() {
        unsetenv("ALSA_CONFIG_PATH");
        snd_config_update_free_global();
    }
    AlsaConfig(const AlsaConfig &) = delete;
    AlsaConfig &operator=(const AlsaConfig &) = delete;

    QString filePath(const QString &name) const { return dir_.filePath(name); }

  private:
    QTemporaryDir dir_;
};

// A "default" device that writes what it is given, as raw samples, into a file.
class FileSink : public AlsaConfig {
  public:
    FileSink()
        : AlsaConfig(QStringLiteral("pcm.!default {\n"
                                    "  type file\n"
                                    "  slave.pcm \"null\"\n"
                                    "  file \"%1/captured.raw\"\n"
                                    "  format \"raw\"\n"
                                    "}\n")) {}
    QString capturePath() const { return filePath(QStringLiteral("captured.raw")); }
};

std::vector<short> ReadSamples(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    std::vector<short> samples(static_cast<size_t>(bytes.size()) / sizeof(short));
    std::memcpy(samples.data(), bytes.constData(), samples.size() * sizeof(short));
    return samples;
}

class AlsaSoundTest : public ::testing::Test {
  protected:
    AlsaSound sound{[] {}};
};

TEST_F(AlsaSoundTest, PlaysExactlyTheChimesTrueLengthOnTheDefaultDevice) {
    FileSink sink;

    sound.PlayWave(ChimeBytes());

    const std::vector<short> captured = ReadSamples(sink.capturePath());
    std::vector<short> expected = DecodeWithSndfile(ChimeBytes()).samples;
    ASSERT_GT(expected.size(), 46806u);
    expected.resize(46806);
    ASSERT_EQ(captured.size(), 46806u);
    EXPECT_EQ(captured, expected);
}

TEST_F(AlsaSoundTest, UndecodableBytesNeverOpenTheDevice) {
    FileSink sink;
    const QByteArray truncatedHeader = ChimeBytes().left(30);
    for (const QByteArray &bytes : {QByteArray(), QByteArray("no wave at all"), truncatedHeader}) {
        sound.PlayWave(bytes);
        EXPECT_FALSE(QFile::exists(sink.capturePath())) << bytes.toHex().constData();
    }
}

TEST_F(AlsaSoundTest, AnUnusableDeviceFailsQuietly) {
    // Opening this device makes ALSA complain on standard error unless it is silenced.
    AlsaConfig broken(QStringLiteral("pcm.!default { type wfw_no_such_plugin }\n"));
    testing::internal::CaptureStderr();
    sound.PlayWave(ChimeBytes());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(AlsaSoundTest, CountsTheSoundCardsTheSystemHas) {
    // ALSA finds its cards by their control devices; the null device has none.
    const QStringList controls =
        QDir(QStringLiteral("/dev/snd")).entryList({QStringLiteral("controlC*")}, QDir::System);
    EXPECT_EQ(sound.WaveOutDeviceCount(), controls.size());
}

} // namespace
} // namespace wfw
