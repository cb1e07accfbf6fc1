/*
 * Turns a frame into PNG bytes in memory and, for a single picture, puts them in place through an
 * OutputFile. Encoding comes first, so the output receives nothing until the whole picture exists.
 */
#include "render/PngFile.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>

#include "base/Text.h"
#include "base/OutputFile.h"
#include "render/RgbFrame.h"

bool EncodePng(const platform::headless::Frame& frame, std::string& png, std::string& error)
{
    QImage image(frame.width, frame.height, QImage::Format_RGB888);
    if (image.isNull()) {
        error = "not enough memory for a picture of " + std::to_string(frame.width) + "x" +
                std::to_string(frame.height);
        return false;
    }
    // Row by row, because QImage pads each line to a multiple of 4 bytes: 3 pixels take 9 bytes in
    // a line of 12.
    for (int row = 0; row < frame.height; ++row)
        CopyRow(frame, row, image.scanLine(row));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image)) {
        error = "could not encode a PNG: " + OneLine(writer.errorString().toStdString());
        return false;
    }
    png.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return true;
}

bool WritePng(const platform::headless::Frame& frame, OutputFile& output, std::string& error,
              bool syncToDisk, const std::function<bool()>& stop)
{
    std::string png;
    if (!EncodePng(frame, png, error)) {
        output.discard();
        return false;
    }
    // Once interrupted, nothing is put in place.
    if (stop && stop()) {
        error = "interrupted";
        output.discard();
        return false;
    }
    // The commit runs only after a complete write, since && stops at the first failure.
    return output.write(png.data(), png.size(), error) && output.commit(error, syncToDisk);
}
