// The background loop's thread, its pause and its stop.
#include "BackgroundLoop.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace plotimport {

struct BackgroundLoop::Shared {
    std::function<Step()> step;
    std::chrono::microseconds pause;
    std::mutex mutex;
    std::condition_variable wake;
    bool stop = false;
    std::thread thread;

    void Run() {
        std::unique_lock<std::mutex> lock(mutex);
        while (!stop) {
            // The step runs unlocked, so Stop() can set the flag meanwhile; the loop reads it
            // again under the mutex.
            lock.unlock();
            const Step done = step();
            // The thread stays joinable after this return, so Running() remains true until Stop().
            if (done == Step::kDone) return;
            lock.lock();
            // The predicate catches a stop set before the wait began, whose notification would
            // otherwise be missed.
            if (done == Step::kIdle) wake.wait_for(lock, pause, [&] { return stop; });
        }
    }
};

BackgroundLoop::BackgroundLoop(std::function<Step()> step, std::chrono::microseconds pause)
    : shared_(std::make_unique<Shared>()) {
    shared_->step = std::move(step);
    shared_->pause = pause;
    try {
        // Started last, because Run() reads step and pause without the mutex.
        shared_->thread = std::thread([s = shared_.get()] { s->Run(); });
    } catch (...) {
        shared_.reset();  // no thread to spare: the program goes on without the work
    }
}

BackgroundLoop::~BackgroundLoop() { Stop(); }

void BackgroundLoop::Stop() {
    // Null after a failed start or an earlier Stop(), which lets the destructor call it again.
    if (!shared_) return;
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        shared_->stop = true;
    }
    shared_->wake.notify_one();
    // Must precede the reset, since Run() still uses Shared.
    shared_->thread.join();
    shared_.reset();
}

}  // namespace plotimport
