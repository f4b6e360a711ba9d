#pragma once

#include <memory>

namespace vantor {

class RecordingVibrator;

// The phone's vibrator. One serves the whole process: the front end installs
// one that rumbles a game controller or flashes the window; the default one
// only logs and records, which is what headless runs and tests see.
class Vibrator {
public:
    virtual ~Vibrator();
    virtual void vibrate(int ms) = 0;

    static Vibrator& current();
    // Installs a vibrator; null goes back to the default. Returns the one
    // installed before (null when it was the default). Not reset by an Engine
    // restart: it belongs to the application.
    static std::shared_ptr<Vibrator> install(std::shared_ptr<Vibrator> vibrator);
    // The default, whose record is cleared whenever an Engine starts.
    static RecordingVibrator& defaultVibrator();
};

}  // namespace vantor
