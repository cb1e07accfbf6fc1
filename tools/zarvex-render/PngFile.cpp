/*
 * Encodes a drawn frame as PNG into an already opened OutputFile and commits it. The frame is
 * first copied into a QImage, then written through the output's own descriptor. Each failure
 * before the commit discards the temporary, and commit does so itself when it fails.
 */
#include "tools/zarvex-render/PngFile.h"

#include <QFile>
#include <QImage>
#include <QImageWriter>

#include "tools/common/OptionValues.h"
#include "tools/zarvex-render/OutputFile.h"
#include "tools/zarvex-render/RgbFrame.h"

bool WritePng(const platform::headless::Frame& frame, OutputFile& output, std::string& error,
              bool syncToDisk, const std::function<bool()>& stop)
{
    QImage image(frame.width, frame.height, QImage::Format_RGB888);
    if (image.isNull()) {
        error = "not enough memory for a picture of " + std::to_string(frame.width) + "x" +
                std::to_string(frame.height);
        output.discard();
        return false;
    }
    // QImage pads each line to a multiple of four bytes: at width 5, 15 bytes of pixels take 16.
    // Hence the copy goes row by row.
    for (int row = 0; row < frame.height; ++row)
        CopyRow(frame, row, image.scanLine(row));

    const auto failed = [&](const QString& reason) {
        error = "could not write '" + OneLine(output.target()) + "': " + OneLine(reason.toStdString());
        output.discard();
        return false;
    };
    {
        // The output keeps its descriptor; the file only borrows it.
        QFile file;
        if (!file.open(output.descriptor(), QIODevice::WriteOnly, QFileDevice::DontCloseHandle))
            return failed(file.errorString());
        QImageWriter writer(&file, "png");
        // The file's own error, such as a full disk, says more than the writer's general one.
        if (!writer.write(image))
            return failed(file.error() != QFileDevice::NoError ? file.errorString() : writer.errorString());
        // Bytes may still wait in QFile's buffer; they must reach the descriptor before commit
        // closes it.
        if (!file.flush())
            return failed(file.errorString());
    }
    // Once interrupted, nothing is put in place.
    if (stop && stop()) {
        error = "interrupted";
        output.discard();
        return false;
    }
    return output.commit(error, syncToDisk);
}
