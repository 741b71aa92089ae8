/*
 * Implements SoundPlayer on Qt Multimedia; system() hands out a MediaSoundPlayer. Its play checks
 * that the file exists, builds the audio output and player on first use, and then restarts
 * playback on the new source.
 */
#include "core/ui/SoundPlayer.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QUrl>

namespace lanze {

namespace {
// The sound system is started only when something is first played: a window that never plays a
// recording costs nothing.
class MediaSoundPlayer : public SoundPlayer {
  public:
    bool play(const QString& path, QString* reason) override {
        if (!QFileInfo(path).isFile()) {
            *reason = QStringLiteral("录音文件不存在：%1").arg(path);
            return false;
        }
        if (!player_) {
            output_ = std::make_unique<QAudioOutput>();
            player_ = std::make_unique<QMediaPlayer>();
            player_->setAudioOutput(output_.get());
        }
        // Stopping before setSource means a play during playback starts the new file from its
        // beginning instead of mixing with the old one.
        player_->stop();
        player_->setSource(QUrl::fromLocalFile(path));
        player_->play();
        // Only an error the player reports by the time play() returns is seen here. An error that
        // the player raises afterwards does not change this result.
        if (player_->error() != QMediaPlayer::NoError) {
            *reason = player_->errorString();
            return false;
        }
        return true;
    }
    void stop() override {
        // Before the first play no player exists, so stop does nothing.
        if (player_) {
            player_->stop();
        }
    }

  private:
    std::unique_ptr<QAudioOutput> output_;
    std::unique_ptr<QMediaPlayer> player_;
};
}  // namespace

std::unique_ptr<SoundPlayer> SoundPlayer::system() {
    return std::make_unique<MediaSoundPlayer>();
}

}  // namespace lanze
