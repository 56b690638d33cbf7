// The import driver: the file is read in chunks of its own buffer and every byte goes through the
// interpreter's per-byte step, which also hands a finished arc to the builder after each byte.
#include "interpreter/CVkPLTAccessFirmSource.h"

#include "foundation/Guard.h"
#include "interpreter/ImportLimits.h"
#include "interpreter/Interpreter.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>

namespace {

constexpr unsigned short kReadFailed = 3;
constexpr std::int16_t kDialectUndecided = 3;

// The sink points at the builder on the driver's stack; it must not outlive the run, however the run ends.
struct SinkAttachment {
    vk::PLTFirmState& st;
    SinkAttachment(vk::PLTFirmState& state, vk::PlotSink* sink) : st(state) { st.sink = sink; }
    ~SinkAttachment() { st.sink = nullptr; }
};

// The import's allowance of hand-overs: the fixed allowance for what curves may add, plus kHandOversPerByte
// for every byte of the file. A line or point takes at least two bytes of any file (a polyline-encoded
// point) and a finely chorded circle some 500 hand-overs a byte, so no file of ordinary drawing, however
// large, reaches the limit, while a short file whose figures multiply into chords stays bounded. The length
// of a stream that cannot seek (a pipe) is unknown: it gets the fixed allowance.
std::int64_t HandOverAllowance(std::FILE* stream) {
    const long start = std::ftell(stream);
    if (start < 0 || std::fseek(stream, 0, SEEK_END) != 0) return vk::kMaxImportHandOvers;
    const long end = std::ftell(stream);
    // Back to where the file was; a stream that seeks once but not back cannot be read as it was given.
    if (std::fseek(stream, start, SEEK_SET) != 0) vk::Raise(1, kReadFailed);
    if (end <= start) return vk::kMaxImportHandOvers;
    // Some streams report lengths near the largest offset (a folder on some file systems): saturate.
    const std::int64_t bytes = static_cast<std::int64_t>(end) - start;
    const std::int64_t room = (std::numeric_limits<std::int64_t>::max() - vk::kMaxImportHandOvers) /
                              vk::kHandOversPerByte;
    return vk::kMaxImportHandOvers + (bytes < room ? bytes : room) * vk::kHandOversPerByte;
}

}  // namespace

CVkPLTAccessFirmSource::CVkPLTAccessFirmSource() : m_oImportData(vk::FirmState()) {}

unsigned long CVkPLTAccessFirmSource::Interpret(std::FILE* stream, double stepSize) {
    return vk::Guarded([&] {
        vk::PLTFirmState& st = vk::FirmState();
        vk::ResetFirmState(st);
        st.stepSize = stepSize;
        // Every line and arc goes to the builder through the import's allowance (ImportLimits.h).
        vk::HandOverBudget budget(m_oImportData, HandOverAllowance(stream));
        SinkAttachment attach(st, &budget);
        st.dialect = kDialectUndecided;

        std::unique_ptr<unsigned char[]> buffer(new unsigned char[kReadChunk]);
        std::size_t got = std::fread(buffer.get(), 1, kReadChunk, stream);
        // The first chunk holds the look-ahead whole (fread returns short only at the end or on an error), so
        // the file is interpreted from this same chunk instead of seeking back to its start.
        const std::size_t lookAhead = std::min(got, vk::kDialectLookAhead);
        st.dialect = static_cast<std::int16_t>(vk::DetectDialect(buffer.get(), lookAhead));
        // A refused hand-over ends the reading where it is; any other raised code ends the import.
        const std::uint32_t fed = vk::Guarded([&] {
            for (;;) {
                if (got > 0) vk::FeedBytes(st, buffer.get(), got);
                if (got < kReadChunk) break;
                got = std::fread(buffer.get(), 1, kReadChunk, stream);
            }
        });
        if (!budget.Exhausted()) vk::RaiseIfError(fed);
        if (std::ferror(stream)) vk::Raise(1, kReadFailed);

        // A command still incomplete at the end of the file is not executed.
        vk::RaiseIfError(m_oImportData.FinishPath(st.newComponent));
        if (budget.Exhausted()) vk::Raise(1, vk::kImportLimitCode);
        if (st.cappedFigures != 0) vk::Raise(1, vk::kFigureCappedCode);
    });
}
