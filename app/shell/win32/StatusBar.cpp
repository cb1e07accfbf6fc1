/*
 * Runs the system's status bar control as a row of panes. Create comes first, then SetIndicators,
 * which fills m_panes; while that is empty, layout and text changes do nothing. Each pane keeps
 * both its full text and the text now shown, so indicators can be blanked and restored, and Layout
 * can send the texts again after moving the edges.
 */
#include "StatusBar.h"

#include "FrameWnd.h"
#include "Resources.h"
#include "platform/win32/WinApi.h"

#include <commctrl.h>

namespace shell {

namespace {

constexpr int kPanePadding = 12;  // around an indicator's text

}  // namespace

bool StatusBar::Create(FrameWnd* parent, std::uint32_t style, unsigned id)
{
    if (!parent)
        return false;
    DWORD windowStyle = WS_CHILD | CCS_BOTTOM | SBARS_SIZEGRIP;
    if (style & WS_VISIBLE)
        windowStyle |= WS_VISIBLE;
    m_hwnd = parent->CreateControlBar(id, STATUSCLASSNAMEW, windowStyle, this);
    if (!m_hwnd)
        return false;
    m_frame = parent;
    return true;
}

bool StatusBar::SetIndicators(const unsigned* ids, int count)
{
    if (!m_hwnd || !m_frame)
        return false;
    const Resources& res = m_frame->GetResources();
    std::vector<Pane> panes;
    HDC dc = GetDC(m_hwnd);
    // Texts are measured in the control's own font, and the old font is put back before the DC is
    // released.
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(m_hwnd, WM_GETFONT, 0, 0)));
    bool ok = true;
    for (int i = 0; i < count && ok; ++i) {
        Pane pane{ids[i], std::wstring(), 0, std::wstring()};
        // A separator pane keeps an empty text and a width of 0.
        if (ids[i] != ID_SEPARATOR) {
            const std::optional<std::wstring> text = res.String(ids[i]);
            ok = text.has_value();
            if (ok) {
                pane.text = *text;
                SIZE extent{};
                GetTextExtentPoint32W(dc, pane.text.c_str(), static_cast<int>(pane.text.size()), &extent);
                pane.width = extent.cx + kPanePadding;
            }
        }
        panes.push_back(pane);
    }
    SelectObject(dc, old);
    ReleaseDC(m_hwnd, dc);
    // The panes were built in a local list, so a missing string leaves the previous ones in place.
    if (!ok)
        return false;
    m_panes = std::move(panes);
    Layout();
    SetPaneText(0, res.String(AFX_IDS_IDLEMESSAGE).value_or(std::wstring()));
    return true;
}

void StatusBar::Layout()
{
    if (!m_hwnd || m_panes.empty())
        return;
    RECT client{};
    GetClientRect(m_hwnd, &client);
    // Right edges; the first pane takes what the indicators leave, and the grip its corner.
    std::vector<int> edges(m_panes.size());
    // With a client width of 800, a scroll bar width of 17 and indicators 40 and 50 wide, the
    // edges come out as 693, 733 and 783.
    int right = client.right - GetSystemMetrics(SM_CXVSCROLL);
    for (std::size_t i = m_panes.size(); i-- > 1;) {
        edges[i] = right;
        right -= m_panes[i].width;
    }
    edges[0] = right > 0 ? right : 0;
    // An edge of -1 extends the last pane to the end of the bar; a lone pane thus fills it.
    edges.back() = -1;
    SendMessageW(m_hwnd, SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
    for (std::size_t i = 0; i < m_panes.size(); ++i)
        SendMessageW(m_hwnd, SB_SETTEXTW, i, reinterpret_cast<LPARAM>(m_panes[i].shown.c_str()));
}

void StatusBar::SetPaneText(int index, const std::wstring& text)
{
    if (index < 0 || index >= static_cast<int>(m_panes.size()))
        return;
    Pane& pane = m_panes[static_cast<std::size_t>(index)];
    // Updates come often, so an unchanged text is not sent again.
    if (pane.shown == text)
        return;
    pane.shown = text;
    SendMessageW(m_hwnd, SB_SETTEXTW, index, reinterpret_cast<LPARAM>(pane.shown.c_str()));
}

void StatusBar::OnUpdateCmdUI(FrameWnd& frame)
{
    // Starts at 1 because pane 0 belongs to the prompts.
    for (std::size_t i = 1; i < m_panes.size(); ++i)
        SetPaneText(static_cast<int>(i), frame.QueryCommand(m_panes[i].id).enabled ? m_panes[i].text : std::wstring());
}

}  // namespace shell
