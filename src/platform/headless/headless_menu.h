#pragma once

#include "platform/menu_node.h"

#include <memory>
#include <string>
#include <vector>

namespace orvelant::headless {

// A menu as a window system would show it, one line an item, kept current by observing
// the model the way a real backend does: "Title >" opens a submenu whose items follow
// indented by two spaces; "---" is a separator; a check item shows "[x]" or "[ ]", then
// " (disabled)", " <Ctrl+Shift+n>" and " {icon WxH}" where they apply.
class HeadlessMenuRendering final : public MenuObserver {
public:
    explicit HeadlessMenuRendering(std::shared_ptr<MenuNode>);
    ~HeadlessMenuRendering() override;
    HeadlessMenuRendering(HeadlessMenuRendering const&) = delete;
    HeadlessMenuRendering& operator=(HeadlessMenuRendering const&) = delete;

    std::shared_ptr<MenuNode> const& menu() const { return m_menu; }
    std::vector<std::string> const& lines() const { return m_lines; }
    // How often the model told it of a change.
    int updates() const { return m_updates; }

    void on_menu_changed(MenuNode const&, MenuChange) override;

private:
    void render();
    void render_items(MenuNode&, std::string const& indent);
    void stop_observing();

    std::shared_ptr<MenuNode> m_menu;
    std::vector<std::string> m_lines;
    std::vector<std::shared_ptr<MenuNode>> m_observed;
    int m_updates { 0 };
};

// How an accelerator is shown: "Ctrl+Alt+Shift+Cmd+key".
std::string describe_shortcut(Shortcut const&);

}
