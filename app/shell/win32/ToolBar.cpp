/*
 * Builds a toolbar control from two resources with the same id, a button layout and a palette
 * bitmap, and keeps its buttons in step with their commands. CreateEx must succeed before
 * LoadToolBar, which reads the layout, recolours the bitmap and adds the buttons. The command ids
 * it collects in m_buttons are what OnUpdateCmdUI later asks the frame about. The bitmap belongs
 * to the ToolBar, which frees it after the control is gone.
 */
#include "ToolBar.h"

#include <cstring>

#include "app/shell/BarStyles.h"
#include "app/shell/ToolBarResource.h"
#include "FrameWnd.h"
#include "platform/win32/WinApi.h"

#include <commctrl.h>

namespace shell {

namespace {

constexpr unsigned kToolBarType = 241;  // the resource type of toolbars
constexpr int kButtonMargin = 7;        // a button is this much wider and higher than its image

// The system colour that stands in for a classic colour of the bitmap.
int SystemColour(ButtonColour role)
{
    switch (role) {
    case ButtonColour::Text: return COLOR_BTNTEXT;
    case ButtonColour::Shadow: return COLOR_BTNSHADOW;
    case ButtonColour::Face: return COLOR_BTNFACE;
    case ButtonColour::Highlight: return COLOR_BTNHIGHLIGHT;
    }
    // Reached only by a value outside the enumeration.
    return COLOR_BTNFACE;
}

// The pointer leads into the loaded module, so it must be neither written to nor freed. *size is
// left alone when the resource is not found, which is why callers set it to 0 first.
const void* LockResourceData(unsigned id, LPCWSTR type, DWORD* size)
{
    HINSTANCE instance = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(id), type);
    if (!found)
        return nullptr;
    HGLOBAL loaded = LoadResource(instance, found);
    *size = SizeofResource(instance, found);
    return loaded ? LockResource(loaded) : nullptr;
}

// The bitmap resource with its palette's four button colours made the system's, as a
// device-dependent bitmap; null when it is missing, not a palette bitmap, or narrower than
// `minWidth` or lower than `minHeight`.
HBITMAP LoadButtonBitmap(unsigned id, int minWidth, int minHeight)
{
    DWORD size = 0;
    const auto* data = static_cast<const BYTE*>(LockResourceData(id, MAKEINTRESOURCEW(2), &size));  // RT_BITMAP
    if (!data || size < sizeof(BITMAPINFOHEADER))
        return nullptr;
    BITMAPINFOHEADER header;
    std::memcpy(&header, data, sizeof(header));
    // More than 8 bits per pixel means no palette to recolour. The height is negative in a
    // top-down bitmap, hence the abs.
    if (header.biSize < sizeof(header) || header.biBitCount > 8 || header.biWidth < minWidth ||
        std::abs(header.biHeight) < minHeight)
        return nullptr;
    // A biClrUsed of 0 stands for a full palette. At 4 bits per pixel that is 16 colours, so with
    // a 40-byte header infoSize is 40 + 16 * 4 = 104, and the pixels start at that offset.
    const DWORD colours = header.biClrUsed ? header.biClrUsed : 1u << header.biBitCount;
    const DWORD infoSize = header.biSize + colours * sizeof(RGBQUAD);
    if (size < infoSize)
        return nullptr;
    // The header and palette are copied because the resource itself must not be changed; the
    // pixels are still read from the resource.
    std::vector<BYTE> info(data, data + infoSize);
    auto* table = reinterpret_cast<RGBQUAD*>(info.data() + header.biSize);
    for (DWORD i = 0; i < colours; ++i) {
        // Packed as 0xRRGGBB to match the table, and taken before any change, so a replaced entry
        // is not matched again by its new colour.
        const std::uint32_t colour = (table[i].rgbRed << 16) | (table[i].rgbGreen << 8) | table[i].rgbBlue;
        for (const ClassicButtonColour& classic : kClassicButtonColours) {
            if (colour == classic.rgb) {
                const COLORREF system = GetSysColor(SystemColour(classic.role));
                table[i].rgbRed = GetRValue(system);
                table[i].rgbGreen = GetGValue(system);
                table[i].rgbBlue = GetBValue(system);
            }
        }
    }
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateDIBitmap(screen, &header, CBM_INIT, data + infoSize,
                                    reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    return bitmap;
}

}  // namespace

ToolBar::~ToolBar()
{
    // The frame's window may already have destroyed this child, and m_hwnd is not cleared when
    // that happens, so IsWindow is asked first. The control goes before the bitmap it draws from.
    if (m_hwnd && IsWindow(m_hwnd))
        DestroyWindow(m_hwnd);
    if (m_bitmap)
        DeleteObject(m_bitmap);
}

bool ToolBar::CreateEx(FrameWnd* parent, std::uint32_t ctrlStyle, std::uint32_t style, unsigned id)
{
    if (!parent)
        return false;
    m_style = style;
    // Of the control styles asked for, only TBSTYLE_FLAT is passed on.
    DWORD windowStyle = WS_CHILD | CCS_TOP | (ctrlStyle & TBSTYLE_FLAT);
    if (style & WS_VISIBLE)
        windowStyle |= WS_VISIBLE;
    if (style & CBRS_TOOLTIPS)
        windowStyle |= TBSTYLE_TOOLTIPS;
    m_hwnd = parent->CreateControlBar(id, TOOLBARCLASSNAMEW, windowStyle, this);
    if (!m_hwnd)
        return false;
    // Tells the control which TBBUTTON layout the program uses; it must come before any bitmap or
    // button is added.
    SendMessageW(m_hwnd, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    return true;
}

bool ToolBar::LoadToolBar(unsigned resourceId)
{
    if (!m_hwnd)
        return false;
    DWORD size = 0;
    const auto* data = static_cast<const std::byte*>(LockResourceData(resourceId, MAKEINTRESOURCEW(kToolBarType), &size));
    const std::optional<ToolBarTemplate> layout =
        data ? ParseToolBarResource(std::span(data, size)) : std::nullopt;
    if (!layout)
        return false;
    const int width = layout->imageWidth, height = layout->imageHeight;
    const std::vector<unsigned>& items = layout->items;
    const int images = layout->ButtonCount();

    // The images lie side by side, so ten buttons of 16 pixels need a bitmap at least 160 wide.
    HBITMAP bitmap = LoadButtonBitmap(resourceId, width * images, height);
    if (!bitmap)
        return false;
    // The image size has to be set before the bitmap is added. With images of 16 by 15, the
    // buttons become 23 by 22.
    SendMessageW(m_hwnd, TB_SETBITMAPSIZE, 0, MAKELPARAM(width, height));
    SendMessageW(m_hwnd, TB_SETBUTTONSIZE, 0, MAKELPARAM(width + kButtonMargin, height + kButtonMargin));
    // A null instance means that the second field is a bitmap handle, not a resource id.
    TBADDBITMAP add{nullptr, reinterpret_cast<UINT_PTR>(bitmap)};
    if (SendMessageW(m_hwnd, TB_ADDBITMAP, images, reinterpret_cast<LPARAM>(&add)) == -1) {
        DeleteObject(bitmap);
        return false;
    }
    // The control uses the bitmap by its handle from here on, so it is kept until the destructor.
    m_bitmap = bitmap;

    std::vector<TBBUTTON> buttons;
    // Counts images apart from items, since a separator has none: for a button, a separator and a
    // button, the images are 0 and 1.
    int image = 0;
    for (unsigned item : items) {
        TBBUTTON b{};
        if (item == ID_SEPARATOR) {
            b.fsStyle = BTNS_SEP;
        } else {
            b.iBitmap = image++;
            b.idCommand = static_cast<int>(item);
            b.fsState = TBSTATE_ENABLED;
            b.fsStyle = BTNS_BUTTON;
            m_buttons.push_back(item);
        }
        buttons.push_back(b);
    }
    SendMessageW(m_hwnd, TB_ADDBUTTONSW, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
    SendMessageW(m_hwnd, TB_AUTOSIZE, 0, 0);
    return true;
}

void ToolBar::OnUpdateCmdUI(FrameWnd& frame)
{
    for (unsigned id : m_buttons) {
        const platform::CommandState state = frame.QueryCommand(id);
        // The control is asked for its present state, and a change is sent only when it differs,
        // which spares needless repainting.
        const bool enabled = SendMessageW(m_hwnd, TB_ISBUTTONENABLED, id, 0) != 0;
        if (enabled != state.enabled)
            SendMessageW(m_hwnd, TB_ENABLEBUTTON, id, MAKELPARAM(state.enabled, 0));
        const bool checked = SendMessageW(m_hwnd, TB_ISBUTTONCHECKED, id, 0) != 0;
        if (checked != state.checked.value_or(false))
            SendMessageW(m_hwnd, TB_CHECKBUTTON, id, MAKELPARAM(state.checked.value_or(false), 0));
    }
}

}  // namespace shell
