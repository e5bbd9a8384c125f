#pragma once

#include <array>
#include <string>
#include <vector>

namespace pack {

inline constexpr int kSampleRate = 44100;
using Samples = std::vector<float>;

/// The left and right channels of a sound while it is being put together.
class Track {
public:
    /// `pan` runs from -1 (left) to 1.
    void mix(const Samples& samples, double seconds, double gain, double pan);
    void addRoom(double share);
    /// Lays whatever rings on after `seconds` over the beginning, so that the sound loops without a seam.
    void closeLoop(double seconds);
    /// Cuts off the inaudible end and fades out what is left of it.
    void trim();
    /// Brings the loudest stretch of `window` seconds to `decibels` below full scale, and rounds off the peaks.
    void level(double decibels, double window);

    bool isSilent() const;
    std::string encodeOgg(int channelCount) const;

private:
    size_t size() const { return channels_[0].size(); }
    void resize(size_t size);
    double loudestPower(double window) const;

    std::array<Samples, 2> channels_;
};

}  // namespace pack
