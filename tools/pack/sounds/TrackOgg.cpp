/*
 * Encodes a finished track as an Ogg Vorbis file in memory. The samples go to libvorbis chunk by
 * chunk, the packets it yields go into an Ogg stream, and the stream's pages are appended to a
 * string. The encoder writes the headers on construction; after that each buffers() is followed by
 * a commit() of the same count, and the bytes are complete only after commit(0).
 */
#include <vorbis/vorbisenc.h>

#include <algorithm>

#include "sounds/Track.h"

namespace pack {
namespace {

constexpr float kQuality = 0.4f;
constexpr int kStreamSerial = 1;
constexpr size_t kChunk = 4096;

class Encoder {
public:
    explicit Encoder(int channelCount) {
        vorbis_info_init(&info_);
        vorbis_encode_init_vbr(&info_, channelCount, kSampleRate, kQuality);
        vorbis_analysis_init(&state_, &info_);
        vorbis_block_init(&state_, &block_);
        ogg_stream_init(&stream_, kStreamSerial);
        writeHeaders();
    }
    ~Encoder() {
        // The reverse of the order of construction, since the block refers to the state and the
        // state to the info.
        ogg_stream_clear(&stream_);
        vorbis_block_clear(&block_);
        vorbis_dsp_clear(&state_);
        vorbis_info_clear(&info_);
    }

    float** buffers(size_t count) { return vorbis_analysis_buffer(&state_, count); }

    /// Encodes what was put into the buffers; a count of 0 ends the stream.
    void commit(size_t count) {
        vorbis_analysis_wrote(&state_, count);
        // The library gathers samples until a block is full, so one commit may yield no block or
        // several.
        while (vorbis_analysis_blockout(&state_, &block_) == 1) {
            vorbis_analysis(&block_, nullptr);
            vorbis_bitrate_addblock(&block_);
            for (ogg_packet packet; vorbis_bitrate_flushpacket(&state_, &packet);)
                ogg_stream_packetin(&stream_, &packet);
        }
        // While sound is still coming only full pages are taken; at the end the flush also brings
        // out the last, partly filled one.
        writePages(count > 0 ? ogg_stream_pageout : ogg_stream_flush);
    }

    const std::string& bytes() const { return bytes_; }

private:
    void writeHeaders() {
        vorbis_comment comment;
        vorbis_comment_init(&comment);
        ogg_packet headers[3];
        vorbis_analysis_headerout(&state_, &comment, &headers[0], &headers[1], &headers[2]);
        for (auto& header : headers) ogg_stream_packetin(&stream_, &header);
        vorbis_comment_clear(&comment);
        // Vorbis requires the audio to begin on a fresh page, so the headers are flushed out by
        // themselves.
        writePages(ogg_stream_flush);
    }

    void writePages(int (*nextPage)(ogg_stream_state*, ogg_page*)) {
        // A page only points into the stream's memory, which the next call may reuse, so it is
        // copied at once.
        for (ogg_page page; nextPage(&stream_, &page);) {
            bytes_.append(page.header, page.header + page.header_len);
            bytes_.append(page.body, page.body + page.body_len);
        }
    }

    vorbis_info info_;
    vorbis_dsp_state state_;
    vorbis_block block_;
    ogg_stream_state stream_;
    std::string bytes_;
};

}  // namespace

std::string Track::encodeOgg(int channelCount) const {
    Encoder encoder(channelCount);
    for (size_t start = 0; start < size(); start += kChunk) {
        // The last chunk is shorter: 10000 samples go as 4096, 4096 and 1808.
        const size_t count = std::min(kChunk, size() - start);
        float** buffers = encoder.buffers(count);
        // With a count of 1 only the left channel is written.
        for (int side = 0; side < channelCount; ++side) std::copy_n(&channels_[side][start], count, buffers[side]);
        encoder.commit(count);
    }
    encoder.commit(0);
    return encoder.bytes();
}

}  // namespace pack
