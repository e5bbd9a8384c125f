/*
 * Draws batches with one shader program, one vertex buffer and one constant index buffer, which
 * the constructor binds and the other methods count on finding bound. Textures are made ready when
 * first bound: the file is decoded, its pixels are uploaded, and later binds send only changed
 * rows and wrap modes. beginFrame() has to run before draw(), because it sets the scale from
 * design points to the target for both the shader and the scissor.
 */
#include "render/GlDevice.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/Log.h"
#include "render/TextureStorage.h"
#include "storage/Files.h"

namespace engine {
namespace {

enum Attribute : GLuint { kPosition, kTexturePoint, kColor };

// With pointsToClip at 2 / design size, a width of 480 points puts x = 0 at -1 and x = 480 at 1.
// The y axis runs upwards in the same way.
constexpr const char* kVertexShader = R"(
uniform vec2 pointsToClip;
attribute vec2 position;
attribute vec2 texturePoint;
attribute vec4 color;
varying vec2 uv;
varying vec4 tint;
void main() {
    gl_Position = vec4(position * pointsToClip - 1.0, 0.0, 1.0);
    uv = texturePoint;
    tint = color;
})";

// Medium precision may be 16 bits, too few to address the pixels of a large sheet.
constexpr const char* kFragmentShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D picture;
varying vec2 uv;
varying vec4 tint;
void main() { gl_FragColor = texture2D(picture, uv) * tint; })";

GLuint buildProgram() {
    GLuint program = glCreateProgram();
    for (auto [kind, source] : {std::pair(GL_VERTEX_SHADER, kVertexShader), {GL_FRAGMENT_SHADER, kFragmentShader}}) {
        GLuint shader = glCreateShader(kind);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
        // This only marks the shader for deletion; it lives on while it is attached to the
        // program.
        glDeleteShader(shader);
    }
    // Locations take effect at linking, so they are bound before it. They must match the numbers
    // that describe() is given.
    glBindAttribLocation(program, kPosition, "position");
    glBindAttribLocation(program, kTexturePoint, "texturePoint");
    glBindAttribLocation(program, kColor, "color");
    glLinkProgram(program);

    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) logWarning("The graphics driver refused the shaders; nothing will be drawn");
    return program;
}

// Each quad becomes the triangles 0 1 2 and 0 2 3 of its four vertices, so the second quad gives 4
// 5 6 and 4 6 7. The last index is 65535, the largest that 16 bits hold.
std::vector<uint16_t> quadIndices() {
    std::vector<uint16_t> indices;
    for (size_t first = 0; first < DrawList::kMostVertices; first += 4) {
        for (int corner : {0, 1, 2, 0, 2, 3}) indices.push_back(first + corner);
    }
    return indices;
}

// Types other than float are normalised, so colour bytes from 0 to 255 reach the shader as 0 to 1.
// The offset counts from the start of whatever buffer is bound to GL_ARRAY_BUFFER at this moment.
void describe(Attribute attribute, int count, GLenum type, size_t offset) {
    glEnableVertexAttribArray(attribute);
    glVertexAttribPointer(attribute, count, type, type != GL_FLOAT, sizeof(Vertex), reinterpret_cast<void*>(offset));
}

/// Larger pictures are sheets, whose frames each have their own shape.
constexpr int kLargestOutlined = 1024 * 1024;

// Takes the file's bytes out of the storage, so that a picture is decoded once, even if that
// fails. A transparent pixel then stands in for it, and clearing `opaque` lets that pixel get its
// outline, which has no corners.
void decode(Texture& texture) {
    Texture::Storage& storage = texture.storage();
    std::optional<Image> image = Image::decode(std::exchange(storage.file, {}));
    if (!image) {
        Files::reportMissing("picture", texture.path());
        storage.opaque = false;
    }
    storage.image = std::move(image).value_or(Image{1, 1, {0, 0, 0, 0}});
    const Image& decoded = storage.image;
    if (!storage.opaque && decoded.width * decoded.height <= kLargestOutlined) {
        storage.outline = Outline::of(decoded, {0, 0, decoded.width, decoded.height});
    }
}

void upload(Texture::Storage& storage) {
    const Image& image = storage.image;
    glGenTextures(1, &storage.glName);
    glBindTexture(GL_TEXTURE_2D, storage.glName);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.pixels.data());
    // The default filter expects smaller copies, and a texture without them would count as
    // incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    // uploadChangedRows() reads from this image, so a texture whose rows change later has to keep
    // it.
    if (!storage.keepsImage) storage.image = {};
}

// Works on the texture that is bound. Without the extension, OpenGL ES 2 makes no smaller copies
// of pictures whose sides are not powers of two.
void addSmallerCopies(Texture::Storage& storage) {
    const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!extensions || !std::strstr(extensions, "GL_OES_texture_npot")) return;
    glGenerateMipmap(GL_TEXTURE_2D);
    storage.hasSmallerCopies = true;
}

/// Up to this many texels to a pixel the nearest copy is the picture itself (the next one takes over at the square
/// root of 2). Sampled without its copies the picture then looks the same, and the rasteriser need not work out for
/// every four pixels which copy to take.
constexpr float kMostTexelsOfTheLargestCopy = 1.4f;

// The filter belongs to the bound texture, so bind() must come first. It is set only when the
// choice changes: 1.4 texels to a pixel still samples the picture itself, 1.5 takes the copies.
void useSmallerCopies(Texture::Storage& storage, float minification) {
    const bool use = minification > kMostTexelsOfTheLargestCopy;
    if (!storage.hasSmallerCopies || storage.usesSmallerCopies == use) return;
    storage.usesSmallerCopies = use;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, use ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
}

// The bottom row is not included: a top of 10 and a bottom of 14 send four rows. Whole rows go
// because OpenGL ES 2 cannot skip bytes between the rows of its source.
void uploadChangedRows(Texture::Storage& storage) {
    const Image& image = storage.image;
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, storage.changedTop, image.width, storage.changedBottom - storage.changedTop,
                    GL_RGBA, GL_UNSIGNED_BYTE, &image.pixels[storage.changedTop * image.width * 4]);
    storage.changedTop = storage.changedBottom = 0;
}

// The scissor limits clearing too, so it is off meanwhile. It has to be on again afterwards, as
// setScissor() only moves the rectangle.
void clearTo(float alpha) {
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, alpha);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
}

}  // namespace

GlDevice::GlDevice() : white_(Texture::fromPixels(1, 1, {{255, 255, 255, 255}})), program_(buildProgram()) {
    glUseProgram(program_);
    glEnable(GL_BLEND);
    glDisable(GL_DITHER);
    glGenFramebuffers(1, &captureBuffer_);

    const std::vector<uint16_t> indices = quadIndices();
    glGenBuffers(1, &indexBuffer_);
    // Stays bound, so the null pointer that draw() passes for the indices means the start of this
    // buffer.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(uint16_t), indices.data(), GL_STATIC_DRAW);

    glGenBuffers(1, &vertexBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    describe(kPosition, 2, GL_FLOAT, offsetof(Vertex, position));
    describe(kTexturePoint, 2, GL_FLOAT, offsetof(Vertex, u));
    describe(kColor, 4, GL_UNSIGNED_BYTE, offsetof(Vertex, color));
}

void GlDevice::beginFrame(Size framePixels, Size designSize) {
    framePixels_ = framePixels;
    designSize_ = designSize;
    glViewport(0, 0, framePixels.width, framePixels.height);
    glUniform2f(glGetUniformLocation(program_, "pointsToClip"), 2 / designSize.width, 2 / designSize.height);
    clearTo(1);
}

void GlDevice::draw(const DrawList::Batch& batch) {
    const auto& [texture, blend, clip] = batch.material;
    // With no texture, the white pixel leaves the vertex colour as it is.
    bind(texture ? *texture : *white_);
    if (texture) useSmallerCopies(texture->storage(), batch.minification);
    if (blend == kReplace) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(blend.source, blend.destination, blend.sourceAlpha, blend.destinationAlpha);
    }
    setScissor(clip);
    // New storage for each batch spares the driver from waiting for an earlier draw that still
    // reads the old one.
    glBufferData(GL_ARRAY_BUFFER, batch.vertices.size() * sizeof(Vertex), batch.vertices.data(), GL_STREAM_DRAW);
    // Four vertices take six indices, so 8 vertices draw 12.
    glDrawElements(GL_TRIANGLES, batch.vertices.size() / 4 * 6, GL_UNSIGNED_SHORT, nullptr);
}

// Decoding fills the image that upload() reads, and uploading gives the name that is bound, so the
// order matters. The texture is still bound on return, which draw() and setTarget() rely on.
void GlDevice::bind(Texture& texture) {
    Texture::Storage& storage = texture.storage();
    if (!storage.file.empty()) decode(texture);
    if (!storage.glName) {
        upload(storage);
        if (storage.zoomable) addSmallerCopies(storage);
    }
    glBindTexture(GL_TEXTURE_2D, storage.glName);
    if (storage.changedBottom > storage.changedTop) uploadChangedRows(storage);
    if (std::exchange(storage.wrapChanged, false)) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, storage.repeatsX ? GL_REPEAT : GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, storage.repeatsY ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    }
}

// Rounds the edges rather than the width, so that clips side by side share an edge. At 1.5 pixels
// to a point, the clip from 1 to 2 covers pixels 2 to 3 and the one from 2 to 3 covers 3 to 5,
// without gap or overlap.
void GlDevice::setScissor(const Rect& clip) const {
    auto column = [&](float x) { return std::lround(x * framePixels_.width / designSize_.width); };
    auto row = [&](float y) { return std::lround(y * framePixels_.height / designSize_.height); };
    glScissor(column(clip.x), row(clip.y), column(clip.maxX()) - column(clip.x), row(clip.maxY()) - row(clip.y));
}

void GlDevice::setTarget(Texture* texture) {
    glBindFramebuffer(GL_FRAMEBUFFER, texture ? captureBuffer_ : 0);
    if (!texture) return;
    // May decode and upload the texture, without which it would have no name to attach.
    bind(*texture);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->storage().glName, 0);
    clearTo(0);
}

std::vector<uint8_t> GlDevice::readPixels() const {
    const int width = framePixels_.width, height = framePixels_.height, stride = width * 4;
    std::vector<uint8_t> pixels(stride * height);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    auto row = [&](int index) { return pixels.begin() + index * stride; };
    // OpenGL returns the bottom row first, whereas images start at the top. Of five rows, 0 and 4
    // swap, then 1 and 3, and row 2 stays.
    for (int y = 0; y < height / 2; ++y) std::swap_ranges(row(y), row(y + 1), row(height - 1 - y));
    // Blending can leave any alpha in the frame, so the result is made opaque.
    for (size_t alpha = 3; alpha < pixels.size(); alpha += 4) pixels[alpha] = 255;
    return pixels;
}

void GlDevice::freeTexture(unsigned name) { glDeleteTextures(1, &name); }

}  // namespace engine
