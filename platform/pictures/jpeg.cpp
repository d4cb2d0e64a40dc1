#include "jpeg.h"

#include "picture.h"

#include <QImage>
#include <QSize>

// jpeglib.h uses FILE and size_t without including their header.
#include <jerror.h>
#include <jpeglib.h>
#include <cstdio>

#include <csetjmp>
#include <cstring>
#include <optional>
#include <vector>

namespace platform {

namespace {

// libjpeg's working memory for one picture (coefficient buffers of a progressive file, about
// three bytes a pixel, whatever the scale it is decoded at: a progressive 12-megapixel
// photograph needs 36 MB); past it the library fails instead of allocating. With the decoded
// pixels (MaxJpegDecodedPixels) a picture costs less than 64 MB.
constexpr long MaxJpegMemory = 40L * 1024 * 1024;

// The scale a picture is decoded at: 1 / the first of 1, 2, 4, 8 that brings it within
// MaxJpegDecodedPixels (libjpeg rounds each side up).
unsigned ScaleDenominator(QSize size) {
    unsigned denominator = 1;
    const auto scaled = [&](int side) { return (qint64{side} + denominator - 1) / denominator; };
    while (denominator < 8 && scaled(size.width()) * scaled(size.height()) > MaxJpegDecodedPixels) {
        denominator *= 2;
    }
    return denominator;
}

Error JpegError(int code) {
    return Error(QStringLiteral("Erreur JPEG #%1").arg(code));
}

// libjpeg's default error handling prints and ends the process; ours jumps back to the call
// that started the work, with the message number left in pub.msg_code.
struct ErrorManager {
    jpeg_error_mgr pub;  // first, so libjpeg's pointer to it is a pointer to the whole
    std::jmp_buf jump;
};

void ExitWithError(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

void EmitMessage(j_common_ptr cinfo, int level) {
    // Warnings let a slightly damaged picture show, except running out of data: a cut-off file
    // would come out with a grey band where the rest of the picture should be.
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) {
        ExitWithError(cinfo);
    }
}

void OutputNothing(j_common_ptr) {}

void CheckScanCount(j_common_ptr cinfo) {
    if (reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > MaxJpegScans) {
        // libjpeg has no message of its own for this; "didn't expect more scans" is the nearest.
        ERREXIT(cinfo, JERR_EOI_EXPECTED);
    }
}

void Prepare(jpeg_decompress_struct& cinfo, ErrorManager& errors) {
    std::memset(&cinfo, 0, sizeof cinfo);
    cinfo.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = ExitWithError;
    errors.pub.emit_message = EmitMessage;
    errors.pub.output_message = OutputNothing;
}

// The two functions below are the only ones that call setjmp. Between it and their last
// libjpeg call they hold plain C data only, since a longjmp must not skip a C++ destructor;
// everything that needs one is made by their callers.

struct HeaderJob {
    const unsigned char* data;
    unsigned long size;
    JDIMENSION width;
    JDIMENSION height;
    int code;
};

bool RunHeaderJob(HeaderJob* job) {
    jpeg_decompress_struct cinfo;
    ErrorManager errors;
    Prepare(cinfo, errors);
    if (setjmp(errors.jump)) {
        job->code = errors.pub.msg_code;
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    cinfo.mem->max_memory_to_use = MaxJpegMemory;
    jpeg_mem_src(&cinfo, job->data, job->size);
    jpeg_read_header(&cinfo, TRUE);
    job->width = cinfo.image_width;
    job->height = cinfo.image_height;
    jpeg_destroy_decompress(&cinfo);
    return true;
}

struct DecodeJob {
    const unsigned char* data;
    unsigned long size;
    unsigned scaleDenominator;
    JDIMENSION width;  // as the header said at that scale; the output must match
    JDIMENSION height;
    unsigned char* pixels;  // QImage::Format_RGB32 rows
    std::ptrdiff_t stride;
    unsigned char* cmykRow;  // width * 4 bytes, for files in CMYK
    int code;
};

void CmykRowToRgb(const unsigned char* cmyk, unsigned char* out, JDIMENSION width, bool adobeInverted) {
    QRgb* pixel = reinterpret_cast<QRgb*>(out);
    for (JDIMENSION x = 0; x < width; ++x, cmyk += 4) {
        // Adobe's files store the inks inverted, so each value is already "how much light".
        const int c = adobeInverted ? cmyk[0] : 255 - cmyk[0];
        const int m = adobeInverted ? cmyk[1] : 255 - cmyk[1];
        const int y = adobeInverted ? cmyk[2] : 255 - cmyk[2];
        const int k = adobeInverted ? cmyk[3] : 255 - cmyk[3];
        pixel[x] = qRgb(c * k / 255, m * k / 255, y * k / 255);
    }
}

bool RunDecodeJob(DecodeJob* job) {
    jpeg_decompress_struct cinfo;
    ErrorManager errors;
    jpeg_progress_mgr progress;
    Prepare(cinfo, errors);
    std::memset(&progress, 0, sizeof progress);
    progress.progress_monitor = CheckScanCount;
    if (setjmp(errors.jump)) {
        job->code = errors.pub.msg_code;
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    cinfo.mem->max_memory_to_use = MaxJpegMemory;
    cinfo.progress = &progress;
    jpeg_mem_src(&cinfo, job->data, job->size);
    jpeg_read_header(&cinfo, TRUE);
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRX;
#else
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_XRGB;
#endif
    cinfo.scale_num = 1;
    cinfo.scale_denom = job->scaleDenominator;
    jpeg_start_decompress(&cinfo);
    if (cinfo.output_width != job->width || cinfo.output_height != job->height || cinfo.output_components != 4) {
        ERREXIT(&cinfo, JERR_IMAGE_TOO_BIG);
    }
    while (cinfo.output_scanline < cinfo.output_height) {
        unsigned char* line = job->pixels + job->stride * cinfo.output_scanline;
        JSAMPROW row = cmyk ? job->cmykRow : line;
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) {
            ERREXIT(&cinfo, JERR_TOO_LITTLE_DATA);
        }
        if (cmyk) {
            CmykRowToRgb(job->cmykRow, line, job->width, cinfo.saw_Adobe_marker != FALSE);
        }
    }
    // Every row is out: what may follow (the end marker) does not matter to the picture.
    jpeg_destroy_decompress(&cinfo);
    return true;
}

class JpegGraphic : public Graphic {
public:
    JpegGraphic(QByteArray data, QSize size) : data(std::move(data)), size(size) {}

    QSize Size() const override { return size; }

    void Draw(QPainter& painter, const QRect& target) const override {
        if (decoded.isNull()) {
            Decode();
        }
        painter.drawImage(target, decoded);
    }

private:
    void Decode() const {
        if (failure) {
            throw JpegError(*failure);
        }
        const unsigned denominator = ScaleDenominator(size);
        const QSize scaled((size.width() + static_cast<int>(denominator) - 1) / static_cast<int>(denominator),
                           (size.height() + static_cast<int>(denominator) - 1) / static_cast<int>(denominator));
        QImage image(scaled, QImage::Format_RGB32);
        if (image.isNull()) {
            failure = JERR_OUT_OF_MEMORY;
            throw JpegError(*failure);
        }
        std::vector<unsigned char> cmykRow(static_cast<size_t>(scaled.width()) * 4);
        DecodeJob job{reinterpret_cast<const unsigned char*>(data.constData()),
                      static_cast<unsigned long>(data.size()),
                      denominator,
                      static_cast<JDIMENSION>(scaled.width()),
                      static_cast<JDIMENSION>(scaled.height()),
                      image.bits(),
                      image.bytesPerLine(),
                      cmykRow.data(),
                      0};
        if (!RunDecodeJob(&job)) {
            failure = job.code;
            throw JpegError(job.code);
        }
        decoded = std::move(image);
    }

    QByteArray data;
    QSize size;
    mutable QImage decoded;
    // A file that failed to decode fails the same way at every later draw, without decoding
    // it again at each repaint.
    mutable std::optional<int> failure;
};

}  // namespace

std::unique_ptr<Graphic> ReadJpeg(const QByteArray& data) {
    HeaderJob job{reinterpret_cast<const unsigned char*>(data.constData()), static_cast<unsigned long>(data.size()), 0,
                  0, 0};
    if (!RunHeaderJob(&job)) {
        throw JpegError(job.code);
    }
    if (job.width > MaxJpegSide || job.height > MaxJpegSide || qint64{job.width} * job.height > MaxJpegPixels) {
        throw JpegError(JERR_IMAGE_TOO_BIG);
    }
    return std::make_unique<JpegGraphic>(data, QSize(static_cast<int>(job.width), static_cast<int>(job.height)));
}

void RegisterJpegFormats() {
    static bool registered = false;
    if (registered) {
        return;
    }
    registered = true;
    const QString description = QStringLiteral("Fichier image JPEG");
    RegisterFileFormat(QStringLiteral("jpeg"), description, &ReadJpeg);
    RegisterFileFormat(QStringLiteral("jpg"), description, &ReadJpeg);
}

}  // namespace platform
