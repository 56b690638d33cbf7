// The import driver: the file is read in chunks of its own buffer and every byte goes through the
// interpreter's per-byte step, which also hands a finished arc to the builder after each byte.
#include "interpreter/CVkPLTAccessFirmSource.h"

#include "foundation/Guard.h"
#include "interpreter/Interpreter.h"

#include <algorithm>
#include <memory>

namespace {

constexpr unsigned short kReadFailed = 3;
constexpr unsigned short kFigureCapped = 30;
constexpr std::int16_t kDialectUndecided = 3;

// The sink points at the builder on the driver's stack; it must not outlive the run, however the run ends.
struct SinkAttachment {
    vk::PLTFirmState& st;
    SinkAttachment(vk::PLTFirmState& state, vk::PlotSink* sink) : st(state) { st.sink = sink; }
    ~SinkAttachment() { st.sink = nullptr; }
};

}  // namespace

CVkPLTAccessFirmSource::CVkPLTAccessFirmSource() : m_oImportData(vk::FirmState()) {}

unsigned long CVkPLTAccessFirmSource::Interpret(std::FILE* stream, double stepSize) {
    return vk::Guarded([&] {
        vk::PLTFirmState& st = vk::FirmState();
        vk::ResetFirmState(st);
        st.stepSize = stepSize;
        SinkAttachment attach(st, &m_oImportData);
        st.dialect = kDialectUndecided;

        std::unique_ptr<unsigned char[]> buffer(new unsigned char[kReadChunk]);
        std::size_t got = std::fread(buffer.get(), 1, kReadChunk, stream);
        // The first chunk holds the look-ahead whole (fread returns short only at the end or on an error), so
        // the file is interpreted from this same chunk instead of seeking back to its start.
        st.dialect = static_cast<std::int16_t>(vk::DetectDialect(buffer.get(), std::min(got, vk::kDialectLookAhead)));
        for (;;) {
            if (got > 0) vk::FeedBytes(st, buffer.get(), got);
            if (got < kReadChunk) break;
            got = std::fread(buffer.get(), 1, kReadChunk, stream);
        }
        // A read error is not the end of the file: what was drawn from the bytes before it stays, but the
        // import must not report the truncated drawing as a success.
        if (std::ferror(stream)) vk::Raise(1, kReadFailed);

        // A command still incomplete at the end of the file is not executed.
        vk::RaiseIfError(m_oImportData.FinishPath(st.newComponent));
        if (st.cappedFigures != 0) vk::Raise(1, kFigureCapped);
    });
}
