#pragma once

#include <QString>
#include <memory>

namespace lanze {

// What the program asks of a sound player: play one file from its start, stop. The recordings of calls
// are played through it; tests put a recorder in its place.
class SoundPlayer {
  public:
    virtual ~SoundPlayer() = default;
    // Starts playing the file; false with the reason when the file cannot be played.
    virtual bool play(const QString& path, QString* reason) = 0;
    virtual void stop() = 0;

    // The desktop's player (Qt Multimedia).
    static std::unique_ptr<SoundPlayer> system();
};

}  // namespace lanze
