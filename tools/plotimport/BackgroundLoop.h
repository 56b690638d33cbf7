// A thread that does one small piece of work after another beside the program's own: the step runs again at
// once while it reports more to do, after a pause while it has nothing, and the thread ends when told to or
// when a step reports that it is done for good. The heap prefault and the output's early write-out run so.
#ifndef PLOTIMPORT_BACKGROUNDLOOP_H
#define PLOTIMPORT_BACKGROUNDLOOP_H

#include <chrono>
#include <functional>
#include <memory>

namespace plotimport {

class BackgroundLoop {
public:
    enum class Step { kMore, kIdle, kDone };

    // Starts the thread; nothing runs (Running() is false) when no thread can be started.
    BackgroundLoop(std::function<Step()> step, std::chrono::microseconds pause);
    ~BackgroundLoop();  // Stop()
    BackgroundLoop(const BackgroundLoop&) = delete;
    BackgroundLoop& operator=(const BackgroundLoop&) = delete;

    // Lets the step under way finish, then ends the thread and waits for it. No step runs afterwards.
    void Stop();
    bool Running() const { return shared_ != nullptr; }

private:
    struct Shared;
    std::unique_ptr<Shared> shared_;
};

}  // namespace plotimport

#endif
