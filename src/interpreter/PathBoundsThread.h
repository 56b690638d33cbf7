// The bounds of finished paths, computed on a thread of their own while a large file is being built.
//
// Finishing a path ends with its bounds (a box for every segment, and for an arc the extremes of its circle
// that it passes) and the trimming of its components' spare room. On a file of arcs that is a quarter of
// the builder's work, and the builder is what the import waits for while the interpreter runs on the reading
// thread. A path whose bounds cannot fail and which the builder will never touch again is handed over here
// instead, and a worker gives it the same bounds and the same trimming, from the same model operations the
// store operations call, without their guarded contexts (which are the driver's thread's alone). A path is
// handed over only once the builder has gone on to a new path; before the builder changes a component of an
// earlier path it drains the worker; and nothing else touches a path during the import. So the worker and
// the builder never touch the same path. Every path handed over is done by the time Drain returns.
#ifndef VK_INTERPRETER_PATHBOUNDSTHREAD_H
#define VK_INTERPRETER_PATHBOUNDSTHREAD_H

#include <cstddef>
#include <memory>

class CVkPath;

namespace vk {

// Whether CVkPath::CalcBounds returns 0 for the path: it has components, all of them Bezier, arc or spline
// components.
bool BoundsCannotFail(const CVkPath& path);

// The bounds of the path, set as its stored bounds, and its components trimmed: what the builder's
// CalcPathBounds, SetBoundingBox and TrimPathStorage do when the bounds cannot fail.
void SettlePath(CVkPath& path) noexcept;

class PathBoundsThread {
public:
    PathBoundsThread();
    // Drains first.
    ~PathBoundsThread();
    PathBoundsThread(const PathBoundsThread&) = delete;
    PathBoundsThread& operator=(const PathBoundsThread&) = delete;

    // Starts the worker; false when there is none (no memory or no thread, or a build without threads).
    bool Start();
    // Takes a finished path. When every batch is still with the worker, the full batch is settled on the
    // caller's thread, so the builder never waits.
    void Add(CVkPath& path) noexcept;
    // Returns once every path taken has been settled.
    void Drain() noexcept;

private:
    struct Shared;
    std::unique_ptr<Shared> shared_;
};

}  // namespace vk

#endif
