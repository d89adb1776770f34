/*
 * Makes the table entries that BuildMenus reads, one function for each sort of entry. The braced
 * lists fill Name, Parent, Caption and Kind by position, so the struct's field order must stay in
 * step with them; fields not listed keep their defaults.
 */
#include "platform/MenuItemDef.h"

namespace korvale::menus {

MenuItemDef menu(const char *name, const char *parent, const char *caption)
{
    return {QString::fromLatin1(name), QString::fromLatin1(parent), QString::fromUtf8(caption),
            MenuItemDef::Menu};
}

MenuItemDef popup(const char *name, const char *caption)
{
    // With an empty parent and the Popup kind, BuildMenus gives the menu to the owner and leaves
    // it off the bar.
    return {QString::fromLatin1(name), QString(), QString::fromUtf8(caption), MenuItemDef::Popup};
}

MenuItemDef item(const char *name, const char *parent, const char *caption,
                 std::function<void()> run)
{
    // Kind is left out here and so stays Item.
    MenuItemDef def{QString::fromLatin1(name), QString::fromLatin1(parent),
                    QString::fromUtf8(caption)};
    def.Run = std::move(run);
    return def;
}

MenuItemDef checkItem(const char *name, const char *parent, const char *caption,
                      std::function<void()> run)
{
    MenuItemDef def = item(name, parent, caption, std::move(run));
    def.Checkable = true;
    return def;
}

MenuItemDef separator(const char *name, const char *parent)
{
    return {QString::fromLatin1(name), QString::fromLatin1(parent), QString(),
            MenuItemDef::Separator};
}

MenuItemDef list(const char *name, const char *parent, const char *caption)
{
    MenuItemDef def{QString::fromLatin1(name), QString::fromLatin1(parent),
                    QString::fromUtf8(caption), MenuItemDef::List};
    // BuildMenus copies this to the action, which keeps its place in the menu unseen.
    def.Visible = false;
    return def;
}

MenuItemDef shared(const char *name, const char *parent)
{
    // No caption is needed, as the action built earlier brings its own.
    return {QString::fromLatin1(name), QString::fromLatin1(parent), QString(), MenuItemDef::Shared};
}

} // namespace korvale::menus
