/*
 * Turns PNG or JPEG bytes into RGBA pixels and counts those pixels against a budget until a
 * texture takes them. decodePicture checks the size in the header, reserves the pixels and only
 * then allocates and decodes, so each step guards the next, costlier one. The reservation travels
 * inside DecodedPicture and gives its count back when that is cleared or destroyed.
 * PictureJob::run does this for one job and publishes the result through done_, after which
 * takeTexture hands the pixels over once.
 */
#include "engine/render/picture_decoder.h"

// libpng's simplified reader and libjpeg-turbo, both hardened against hostile files. libjpeg
// reports errors through a long jump; the functions that set one up hold no C++ objects that
// need unwinding between the jump's set-up and its landing.
#include <jpeglib.h>
// After jpeglib.h, which it needs.
#include <jerror.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <utility>

namespace eng {

namespace {

// A progressive JPEG can carry thousands of tiny scans that each cost a pass over the picture.
constexpr int kJpegMaxScans = 200;

bool isPng(std::span<const uint8_t> b) {
    // The length is tested first because png_sig_cmp reads eight bytes.
    return b.size() >= 8 && png_sig_cmp(b.data(), 0, 8) == 0;
}
bool isJpeg(std::span<const uint8_t> b) {
    return b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF;
}

bool withinBudget(int width, int height, std::string& error) {
    // The limit is inclusive and looks at each side alone; the area is left to
    // PictureBudget::reserve. 4096 x 1024 passes both under the shared budget, while 4096 x 4096
    // passes here and is refused there.
    if (width > 0 && height > 0 && width <= kPictureMaxSide && height <= kPictureMaxSide)
        return true;
    error = "picture of " + std::to_string(width) + " x " + std::to_string(height) +
            " pixels is over the limit of " + std::to_string(kPictureMaxSide) + " x " +
            std::to_string(kPictureMaxSide);
    if (width <= 0 || height <= 0) error = "picture has no pixels";
    return false;
}

// `base` has to stay the first member: libjpeg holds only a pointer to it, and the handlers cast
// that pointer back to JpegErrors to reach the jump buffer and the message.
struct JpegErrors {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg expects error_exit not to return, so this keeps the text and jumps to the setjmp in
// jpegRead, which frees the decompressor.
void jpegFail(j_common_ptr info) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

// Warnings are ignored but one: libjpeg answers a picture cut short with grey rows in place of
// the missing ones, which would be shown and cached as if it were whole.
void jpegQuiet(j_common_ptr info, int level) {
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) jpegFail(info);
}

// libjpeg calls this while it works. Scan 200 is still read, scan 201 ends the decode; the text is
// written by hand because this limit is no libjpeg error with a message of its own.
void jpegScanGuard(j_common_ptr info) {
    if (info->is_decompressor &&
        reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kJpegMaxScans) {
        auto* errors = reinterpret_cast<JpegErrors*>(info->err);
        std::snprintf(errors->message, sizeof errors->message, "more than %d scans", kJpegMaxScans);
        std::longjmp(errors->jump, 1);
    }
}

// Reads the header and, when `pixels` is given (width * height values, sized by the caller
// after a first header pass), the rows bottom first. Answers an empty text on success.
std::string jpegRead(std::span<const uint8_t> bytes, int& width, int& height, Color32* pixels) {
    // Zeroed, so that a jump taken while the decompressor is still being created finds nothing to
    // free in the destroy call.
    jpeg_decompress_struct info{};
    JpegErrors errors{};
    jpeg_progress_mgr progress{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = jpegFail;
    errors.base.emit_message = jpegQuiet;
    // Answers 0 when set up and 1 when a handler jumps back here. It has to come before
    // jpeg_create_decompress, since that call and the ones after it can fail.
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return errors.message[0] ? errors.message : "unreadable";
    }
    jpeg_create_decompress(&info);
    progress.progress_monitor = jpegScanGuard;
    // Attached only now because jpeg_create_decompress clears the struct except for err and
    // client_data; set earlier, the scan limit would be lost.
    info.progress = &progress;
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    // The sides are unsigned; the cap keeps them positive as int and still far above
    // kPictureMaxSide, so withinBudget refuses them.
    width = static_cast<int>(std::min<JDIMENSION>(info.image_width, 1u << 30));
    height = static_cast<int>(std::min<JDIMENSION>(info.image_height, 1u << 30));
    if (pixels) {
        // Chosen after jpeg_read_header, which sets a default, and before jpeg_start_decompress,
        // which acts on it. This libjpeg-turbo format fills alpha with 255.
        info.out_color_space = JCS_EXT_RGBA;
        jpeg_start_decompress(&info);
        const int h = height;
        while (info.output_scanline < info.output_height) {
            // Rows arrive from the top, so with h = 3 they land in rows 2, 1 and 0. libjpeg
            // advances output_scanline itself, which moves the loop on.
            JSAMPROW row = reinterpret_cast<JSAMPROW>(
                pixels + static_cast<size_t>(h - 1 - info.output_scanline) * width);
            jpeg_read_scanlines(&info, &row, 1);
        }
        // Reads on to the end marker, so a file cut off after its last row can still fail here
        // through jpegQuiet.
        jpeg_finish_decompress(&info);
    }
    jpeg_destroy_decompress(&info);
    return {};
}

// On true the caller has to finish the read or free `image`; on false it is freed already, after
// its message was copied.
bool pngBegin(std::span<const uint8_t> bytes, png_image& image, std::string& error) {
    image = {};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return true;
    error = std::string("damaged PNG: ") + image.message;
    png_image_free(&image);
    return false;
}

}  // namespace

// `header` may hold the refused size when this answers false, so it counts only on true.
bool readPictureHeader(std::span<const uint8_t> bytes, PictureHeader& header, std::string& error) {
    if (bytes.empty()) {
        error = "no bytes";
        return false;
    }
    if (isPng(bytes)) {
        png_image image;
        if (!pngBegin(bytes, image, error)) return false;
        header = {PictureFormat::Png,
                  static_cast<int>(std::min<png_uint_32>(image.width, 1u << 30)),
                  static_cast<int>(std::min<png_uint_32>(image.height, 1u << 30))};
        png_image_free(&image);
    } else if (isJpeg(bytes)) {
        header.format = PictureFormat::Jpeg;
        if (std::string reason = jpegRead(bytes, header.width, header.height, nullptr);
            !reason.empty()) {
            error = "damaged JPEG: " + reason;
            return false;
        }
    } else {
        error = "not a PNG or JPEG picture";
        return false;
    }
    return withinBudget(header.width, header.height, error);
}

PixelReservation::PixelReservation(PixelReservation&& other) noexcept
    : budget_(std::exchange(other.budget_, nullptr)), pixels_(std::exchange(other.pixels_, 0)) {}

PixelReservation& PixelReservation::operator=(PixelReservation&& other) noexcept {
    if (this != &other) {
        // What was held goes back first, or those pixels would stay counted for good.
        release();
        budget_ = std::exchange(other.budget_, nullptr);
        pixels_ = std::exchange(other.pixels_, 0);
    }
    return *this;
}

void PixelReservation::release() {
    if (budget_) budget_->inFlight_.fetch_sub(pixels_, std::memory_order_relaxed);
    budget_ = nullptr;
    pixels_ = 0;
}

PictureBudget& PictureBudget::shared() {
    static PictureBudget budget(size_t{2048} * 2048, size_t{16} << 20);
    return budget;
}

bool PictureBudget::reserve(int width, int height, PixelReservation& out, std::string& error) {
    // Released before the test, so a reused reservation does not compete with its own new request.
    out.release();
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    const std::string size = std::to_string(width) + " x " + std::to_string(height);
    if (pixels > perPicture_) {
        error = "picture of " + size + " pixels is over the budget of " +
                std::to_string(perPicture_) + " pixels a picture";
        return false;
    }
    size_t held = inFlight_.load(std::memory_order_relaxed);
    // A failed exchange reloads `held`, so the limit is tested again with what other threads took
    // meanwhile. With 14,680,064 of 16,777,216 pixels held, a 2048 x 1024 picture just fits.
    do {
        if (held + pixels > inFlightLimit_) {
            error = "picture of " + size + " pixels does not fit the budget of " +
                    std::to_string(inFlightLimit_) + " pixels for pictures on their way (" +
                    std::to_string(held) + " taken)";
            return false;
        }
    } while (!inFlight_.compare_exchange_weak(held, held + pixels, std::memory_order_relaxed));
    out.budget_ = this;
    out.pixels_ = pixels;
    return true;
}

bool decodePicture(std::span<const uint8_t> bytes, DecodedPicture& out, std::string& error,
                   PictureBudget& budget) {
    out = {};
    PictureHeader header;
    if (!readPictureHeader(bytes, header, error)) return false;
    // Each early return below destroys this and gives the pixels back; only success moves it into
    // `out`.
    PixelReservation reservation;
    if (!budget.reserve(header.width, header.height, reservation, error)) return false;
    // Every row is written by the decoder before the pixels are handed on; a failed decode drops
    // them unread.
    PixelBuffer pixels(static_cast<size_t>(header.width) * header.height);
    if (header.format == PictureFormat::Png) {
        png_image image;
        if (!pngBegin(bytes, image, error)) return false;
        image.format = PNG_FORMAT_RGBA;
        // A negative stride writes the bottom row first, as textures hold them.
        const auto stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
        // libpng frees the read state itself on success, so only the failure path does it here.
        if (!png_image_finish_read(&image, nullptr, pixels.data(), stride, nullptr)) {
            error = std::string("damaged PNG: ") + image.message;
            png_image_free(&image);
            return false;
        }
    } else {
        int w = 0, h = 0;
        if (std::string reason = jpegRead(bytes, w, h, pixels.data()); !reason.empty()) {
            error = "damaged JPEG: " + reason;
            return false;
        }
    }
    out.width = header.width;
    out.height = header.height;
    out.pixels = std::move(pixels);
    out.reservation = std::move(reservation);
    return true;
}

void PictureJob::run() {
    std::string reason;
    if (!decodePicture({reinterpret_cast<const uint8_t*>(bytes_.data()), bytes_.size()}, picture_,
                       reason))
        error_ = std::move(reason);
    bytes_ = {};
    // The release store comes last: a thread that sees true in isDone also sees the finished
    // picture_ and error_.
    done_.store(true, std::memory_order_release);
}

std::shared_ptr<Texture> PictureJob::takeTexture(const std::string& name) {
    // isDone is tested first, as the decoder may still be writing the other two until then. The
    // last test catches a second call.
    if (!isDone() || !error_.empty() || picture_.pixels.empty()) return nullptr;
    auto texture = std::make_shared<Texture>();
    texture->name = name;
    texture->adoptPixels(picture_.width, picture_.height, std::move(picture_.pixels));
    // Gives the reservation back now, without waiting for the job to be destroyed.
    picture_ = {};
    return texture;
}

}  // namespace eng
