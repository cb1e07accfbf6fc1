/*
 * Decodes a toolbar record into a template, checking sizes before reading because Word itself does
 * no bounds check.
 */
#include "app/shell/ToolBarResource.h"

#include <algorithm>

namespace shell {

namespace {

unsigned Word(std::span<const std::byte> data, std::size_t index)
{
    // The low byte comes first: bytes 0x10, 0x01 give 0x0110, which is 272.
    return std::to_integer<unsigned>(data[2 * index]) | (std::to_integer<unsigned>(data[2 * index + 1]) << 8);
}

}  // namespace

int ToolBarTemplate::ButtonCount() const
{
    return static_cast<int>(std::count_if(items.begin(), items.end(), [](unsigned id) { return id != 0; }));
}

std::optional<ToolBarTemplate> ParseToolBarResource(std::span<const std::byte> data)
{
    constexpr std::size_t kHeaderWords = 4;
    if (data.size() < 2 * kHeaderWords || Word(data, 0) != 1)
        return std::nullopt;
    ToolBarTemplate result;
    result.imageWidth = static_cast<int>(Word(data, 1));
    result.imageHeight = static_cast<int>(Word(data, 2));
    const std::size_t count = Word(data, 3);
    // The count comes from the data, so it is checked before the loop relies on it: 3 items need 2
    // * (4 + 3) = 14 bytes. Extra bytes are ignored.
    if (result.imageWidth == 0 || result.imageHeight == 0 || data.size() < 2 * (kHeaderWords + count))
        return std::nullopt;
    for (std::size_t i = 0; i < count; ++i)
        result.items.push_back(Word(data, kHeaderWords + i));
    return result;
}

}  // namespace shell
