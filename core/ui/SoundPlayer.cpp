#include "core/ui/SoundPlayer.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QUrl>

namespace lanze {

namespace {
class MediaSoundPlayer : public SoundPlayer {
  public:
    MediaSoundPlayer() { player_.setAudioOutput(&output_); }

    bool play(const QString& path, QString* reason) override {
        if (!QFileInfo(path).isFile()) {
            *reason = QStringLiteral("录音文件不存在：%1").arg(path);
            return false;
        }
        player_.stop();
        player_.setSource(QUrl::fromLocalFile(path));
        player_.play();
        if (player_.error() != QMediaPlayer::NoError) {
            *reason = player_.errorString();
            return false;
        }
        return true;
    }
    void stop() override { player_.stop(); }

  private:
    QAudioOutput output_;
    QMediaPlayer player_;
};
}  // namespace

std::unique_ptr<SoundPlayer> SoundPlayer::system() {
    return std::make_unique<MediaSoundPlayer>();
}

}  // namespace lanze
