#pragma once

#include <boost/asio/buffer.hpp>
#include <boost/beast/core/error.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/optional.hpp>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "http/HeaderScanner.h"

namespace server {

/// A request body in a string that grows as its bytes arrive. The library's own reserves the whole declared length as
/// soon as the header is in, so a crowd of headers that promise a large body and send none of it would hold that much
/// memory each until their deadline. It grows as a string does, by doubling, but never past the declared length nor
/// past the largest body, so that the room that the budget counts for the body is what the string holds.
struct ArrivingBody : boost::beast::http::string_body {
    /// What the string holds once it has grown from `capacity` to take `needed` bytes.
    static std::size_t grownTo(std::size_t capacity, std::size_t needed, std::optional<std::uint64_t> declared);

    class reader {
    public:
        template <bool isRequest, class Fields>
        reader(boost::beast::http::header<isRequest, Fields>&, value_type& body) : body_(body) {}

        void init(const boost::optional<std::uint64_t>& length, boost::beast::error_code& error) {
            if (length) declared_ = *length;
            error = {};
        }
        template <class Buffers>
        std::size_t put(const Buffers& buffers, boost::beast::error_code& error) {
            const std::size_t size = body_.size(), extra = boost::asio::buffer_size(buffers);
            if (size + extra > body_.capacity()) grow(size + extra);
            body_.resize(size + extra);
            boost::asio::buffer_copy(boost::asio::buffer(body_.data() + size, extra), buffers);
            error = {};
            return extra;
        }
        void finish(boost::beast::error_code& error) { error = {}; }

    private:
        /// A string's own reserve() would double past what is asked.
        void grow(std::size_t needed);

        value_type& body_;
        std::optional<std::uint64_t> declared_;
    };
};

}  // namespace server
