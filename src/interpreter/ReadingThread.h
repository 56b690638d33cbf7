// The interpreter on a reading thread of its own, beside the builder on the driver's thread.
//
// The interpreter hands its lines and arcs over in order and reads nothing the builder writes; the builder
// reads only the pen state of each hand-over. So a large file is interpreted on a second thread, which records
// every hand-over with that pen state in a ring of chunks, while the driver's thread plays them to the builder
// in the same order. Everything that touches the document, the guarded contexts included, stays on the
// driver's thread; the reading thread raises nothing.
//
// A hand-over that fails ends the reading as it does on one thread:
// - The import's allowance is counted on the reading thread. The refused hand-over ends the reading there, and
//   the driver's thread raises the refusal once it has built everything before it.
// - A builder that fails (a store operation out of memory) stops the reading thread. The interpreter then runs
//   once more from the start of the file, on the driver's thread, with a sink that passes over the hand-overs
//   built already and fails the one the builder failed: the plotter state, the offsets and the tallies end
//   exactly where one thread leaves them.
// - Anything thrown on the reading thread is thrown again on the driver's thread after what came before it
//   is built.
#ifndef VK_INTERPRETER_READINGTHREAD_H
#define VK_INTERPRETER_READINGTHREAD_H

#include "interpreter/PLTFirmState.h"
#include "interpreter/PlotSink.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>

namespace vk {

// Whether an import reads on a thread of its own: kAuto from a file of kReadingThreadFrom bytes on, where the
// machine runs two threads at once; kAlways wherever it can (a file whose length is known and which can be
// read again from its start); kNever never. Process-wide; kAuto unless changed.
enum class ReadingThreadChoice { kAuto, kAlways, kNever };
void SetReadingThreadChoice(ReadingThreadChoice choice);
ReadingThreadChoice CurrentReadingThreadChoice();

// Whether a reading thread executes its pen moves on a thread of their own (PenMoveThread.h): kAuto where the
// machine runs three threads at once, kAlways, kNever. Process-wide; kAuto unless changed.
void SetPenMoveThreadChoice(ReadingThreadChoice choice);
bool WantsPenMoveThread();

// Below this many bytes a file is read on the driver's thread: starting a thread would cost more than it saves.
constexpr std::int64_t kReadingThreadFrom = std::int64_t{1} << 20;

// The driver's reading: the bytes of `stream` through the interpreter in chunks read into `buffer` (of
// `bufferSize` bytes, the first `got` of them read already). `read` counts the bytes of the chunks fed whole.
// What the sink returns is raised: call it in a guarded context.
void ReadToEnd(PLTFirmState& st, std::FILE* stream, unsigned char* buffer, std::size_t bufferSize, std::size_t got,
               std::uint64_t& read);

// The file to read and where its bytes begin, as the driver has it before feeding the first chunk.
struct ReadingPlan {
    std::FILE* stream;
    unsigned char* buffer;
    std::size_t bufferSize;
    std::size_t got;
    long start;            // offset of the first byte of the first chunk; -1 when the stream cannot tell
    std::int64_t length;   // bytes from `start` to the end; -1 when unknown
    std::int64_t allowance;  // hand-overs the import may make
};

// Whether the plan is read on a thread of its own under the current choice.
bool WantsReadingThread(const ReadingPlan& plan);

// One chunk of recorded hand-overs: words of 64 bits, each hand-over a header word (kind, previous pen state,
// new-component flag, pen state) and its values; then how the reading went on after it.
struct HandOverChunk {
    enum class End { kMore, kRead, kRefused, kThrew };
    static constexpr std::size_t kWords = 8192;  // 64 KiB
    // Kinds: a line continuing a run (x1, y1), another line (pen, x0, y0, x1, y1), an arc (pen and direction,
    // sx, sy, cx, cy, ex, ey, sweep).
    static constexpr std::uint64_t kContinued = 0, kLine = 1, kArc = 2;

    std::size_t used = 0;
    End end = End::kMore;
    alignas(64) std::uint64_t words[kWords];  // lines of their own: they are written past the caches

    void Clear() {
        used = 0;
        end = End::kMore;
    }
};

// The reading thread and its ring, for the driver's thread that plays the chunks.
class ReadingThread {
public:
    ReadingThread(PLTFirmState& st, const ReadingPlan& plan, std::uint64_t& read);
    ~ReadingThread();
    ReadingThread(const ReadingThread&) = delete;
    ReadingThread& operator=(const ReadingThread&) = delete;

    // Starts the thread on the plan; false, with nothing read, when none can start.
    bool Start();
    // The next chunk in order, waiting for it.
    const HandOverChunk& Next();
    // The chunk from Next has been played: its room goes back to the reading thread.
    void Release();
    // The last chunk, which ended as `end`, is played: waits for the thread, sets `refused` and raises the
    // refusal when the allowance ran out, throws again what the reading threw.
    void Finish(HandOverChunk::End end, bool& refused);
    // Hand-over `failed` (counted from 1) failed with `code`, or threw `error`: stops the thread, runs the
    // interpreter again on this thread up to that hand-over, and raises or throws its failure from there.
    [[noreturn]] void FailAt(std::uint64_t failed, unsigned long code, std::exception_ptr error);

    struct Ring;

private:
    void Join();

    PLTFirmState& st_;
    const ReadingPlan plan_;
    std::uint64_t& read_;
    std::unique_ptr<PLTFirmState> initial_;  // the state as the first byte found it, for reading again
    std::unique_ptr<Ring> ring_;
};

// The bits of a recorded value.
inline double RecordedValue(std::uint64_t word) {
    double v;
    std::memcpy(&v, &word, sizeof v);
    return v;
}
// A 16-bit field of a header word.
inline std::int16_t HeaderField(std::uint64_t header, int shift) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(header >> shift));
}

// Plays the hand-overs of `chunk` to `builder`, each after setting the pen fields of `view` (the state the
// builder reads) to those the interpreter had. Returns 0, or the code of the failing hand-over with `count`
// (hand-overs played, counting from the first chunk) on it.
template <class Builder>
unsigned long PlayChunk(const HandOverChunk& chunk, Builder& builder, PLTFirmState& view, std::uint64_t& count) {
    const std::uint64_t* w = chunk.words;
    const std::uint64_t* const end = w + chunk.used;
    while (w != end) {
        const std::uint64_t header = *w;
        const std::int16_t prevPenDown = HeaderField(header, 16);
        const std::int16_t newComponent = HeaderField(header, 32);
        view.penDown = HeaderField(header, 48);
        ++count;
        unsigned long code;
        switch (header & 0xFF) {
            case HandOverChunk::kContinued:
                // A continued run reads only the end of the segment.
                code = builder.AddLine(0.0, 0.0, RecordedValue(w[1]), RecordedValue(w[2]), prevPenDown, newComponent);
                w += 3;
                break;
            case HandOverChunk::kLine:
                view.pen = static_cast<std::int32_t>(static_cast<std::uint32_t>(w[1]));
                code = builder.AddLine(RecordedValue(w[2]), RecordedValue(w[3]), RecordedValue(w[4]),
                                       RecordedValue(w[5]), prevPenDown, newComponent);
                w += 6;
                break;
            default:
                view.pen = static_cast<std::int32_t>(static_cast<std::uint32_t>(w[1]));
                code = builder.AddArc(RecordedValue(w[2]), RecordedValue(w[3]), RecordedValue(w[4]),
                                      RecordedValue(w[5]), RecordedValue(w[6]), RecordedValue(w[7]),
                                      RecordedValue(w[8]), HeaderField(w[1], 32), prevPenDown, newComponent);
                w += 9;
                break;
        }
        if (code != 0) return code;
    }
    return 0;
}

// The driver's reading (ReadToEnd) with the interpreter on a reading thread and the hand-overs played to
// `builder` on this thread, `view` being the state the builder reads its pen fields from; the allowance of
// the plan is counted on the way, `refused` set when it ran out. False, with nothing read, when no thread
// could start: the driver then reads on its own.
template <class Builder>
bool ReadOnReadingThread(PLTFirmState& st, const ReadingPlan& plan, Builder& builder, PLTFirmState& view,
                         std::uint64_t& read, bool& refused) {
    ReadingThread reading(st, plan, read);
    if (!reading.Start()) return false;
    std::uint64_t count = 0;
    HandOverChunk::End end = HandOverChunk::End::kMore;
    while (end == HandOverChunk::End::kMore) {
        const HandOverChunk& chunk = reading.Next();
        unsigned long code = 0;
        try {
            code = PlayChunk(chunk, builder, view, count);
        } catch (...) {
            reading.FailAt(count, 0, std::current_exception());
        }
        if (code != 0) reading.FailAt(count, code, nullptr);
        end = chunk.end;
        reading.Release();
    }
    reading.Finish(end, refused);
    return true;
}

}  // namespace vk

#endif
