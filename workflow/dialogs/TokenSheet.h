#pragma once

#include "core/PropertySheet.h"
#include "workflow/model/Forward.h"

namespace plxr {

// A token's custom properties as the property grid edits them: the grid shows copies of
// them and each edit goes through the token's SetProperty.
class TokenSheet final : public korvale::PropertySheet
{
public:
    explicit TokenSheet(TokenRef token);

    const TokenRef &Subject() const { return m_token; }

    korvale::PropertyItems GetProperties() override;
    QVariant SetProperty(const QString &name, const QVariant &value) override;
    bool Dirty() const override;
    void SetDirty(bool dirty) override;

private:
    TokenRef m_token;
};

// The sheet of the token, or null for none.
korvale::PropertySheetPtr SheetOf(TokenRef token);

} // namespace plxr
