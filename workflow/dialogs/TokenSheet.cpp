/*
 * Hands the property grid cloned items and forwards its edits and its dirty flag to the token.
 */
#include "workflow/dialogs/TokenSheet.h"

#include "workflow/model/Token.h"

namespace plxr {

TokenSheet::TokenSheet(TokenRef token) : m_token(std::move(token)) {}

korvale::PropertyItems TokenSheet::GetProperties()
{
    const auto items = m_token->CustomProperties();
    // The clone keeps the grid's changes off the token's own items; a token without custom
    // properties gives an empty set.
    return items ? *korvale::CloneItems(*items) : korvale::PropertyItems();
}

QVariant TokenSheet::SetProperty(const QString &name, const QVariant &value)
{
    return m_token->SetProperty(name, value);
}

bool TokenSheet::Dirty() const
{
    return m_token->Dirty;
}

void TokenSheet::SetDirty(bool dirty)
{
    m_token->Dirty = dirty;
}

korvale::PropertySheetPtr SheetOf(TokenRef token)
{
    return token ? std::make_shared<TokenSheet>(std::move(token)) : nullptr;
}

} // namespace plxr
