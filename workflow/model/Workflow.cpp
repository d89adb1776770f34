#include "workflow/model/Workflow.h"

#include "core/Global.h"
#include "platform/VBConvert.h"
#include "workflow/model/Arc.h"
#include "workflow/model/Context.h"
#include "workflow/model/Diagram.h"
#include "workflow/model/Elbow.h"
#include "workflow/model/Notation.h"
#include "workflow/model/Place.h"
#include "workflow/model/Plexaran.h"
#include "workflow/model/Token.h"
#include "workflow/model/Transition.h"
#include "workflow/model/Vector.h"
#include "workflow/model/WorkCase.h"

namespace plxr {

namespace {

const QString TokenPrefix = QStringLiteral("Token");

// "Token" and the number, made in one allocation: a firing makes a key per token.
QString tokenKey(qint64 number)
{
    char16_t digits[20];
    int count = 0;
    do {
        digits[count++] = char16_t(u'0' + number % 10);
        number /= 10;
    } while (number > 0);
    QString key(TokenPrefix.size() + count, Qt::Uninitialized);
    QChar *out = key.data();
    for (const QChar c : TokenPrefix)
        *out++ = c;
    while (count > 0)
        *out++ = QChar(digits[--count]);
    return key;
}

} // namespace

Workflow::Workflow(std::shared_ptr<Context> context) : m_context(std::move(context)) {}

Workflow::~Workflow() = default;

void Workflow::SetEndPlace(const std::shared_ptr<Place> &place)
{
    if (m_endPlace)
        disconnect(m_endPlace.get(), &Place::CaseFinished, this, nullptr);
    m_endPlace = place;
    if (m_endPlace)
        connect(m_endPlace.get(), &Place::CaseFinished, this, &Workflow::endPlaceCaseFinished);
}

void Workflow::SetDirty(bool dirty)
{
    m_dirty = dirty;
    if (Diagram *diagram = m_context->CurrentDiagram)
        diagram->SetDirty(dirty);
}

void Workflow::SetVisible(bool visible)
{
    for (const auto &entry : Transitions) {
        entry.value->SetVisible(visible);
        entry.value->Draw();
    }
    for (const auto &entry : Places) {
        entry.value->SetVisible(visible);
        entry.value->Draw();
    }
    m_visible = visible;
}

korvale::PropertyItems Workflow::GetProperties()
{
    using korvale::AddPropertyItem;
    namespace Type = korvale::PropertyType;
    korvale::PropertyItems sheet;
    auto &start = AddPropertyItem(sheet, QStringLiteral("StartPlace"), Type::Text,
                                  StartPlace ? StartPlace->Name() : QString(),
                                  QStringLiteral("Name of the starting place"));
    auto &end = AddPropertyItem(sheet, QStringLiteral("EndPlace"), Type::Text,
                                m_endPlace ? m_endPlace->Name() : QString(),
                                QStringLiteral("Name of the ending place"));
    for (const auto &entry : Places)
        if (entry.value->InArcs.IsEmpty())
            start.AddOption(entry.value->Name(), QVariant::fromValue(qint16(0)));
    for (const auto &entry : Places)
        if (entry.value->OutArcs.IsEmpty())
            end.AddOption(entry.value->Name(), QVariant::fromValue(qint16(0)));
    auto &tracking =
        AddPropertyItem(sheet, QStringLiteral("CaseTracking"), Type::YesNo, CaseTracking,
                        QStringLiteral("Determines whether case history is enabled."));
    tracking.AddOption(QStringLiteral("On"), true);
    tracking.AddOption(QStringLiteral("Off"), false);
    auto &history =
        AddPropertyItem(sheet, QStringLiteral("KeepHistory"), Type::YesNo, KeepHistory,
                        QStringLiteral("Determines whether a detailed case hisory is saved."));
    history.AddOption(QStringLiteral("True"), true);
    history.AddOption(QStringLiteral("False"), false);
    return sheet;
}

void Workflow::SetProperties(const korvale::PropertyItems &pcolProperties)
{
    for (const auto &entry : pcolProperties)
        SetProperty(entry.value->Name, entry.value->Value);
}

QVariant Workflow::SetProperty(const QString &pstrPropertyName, const QVariant &pvarNewValue)
{
    try {
        if (pstrPropertyName == QLatin1String("StartPlace"))
            StartPlace = korvale::FindItemByName(Places, korvale::vb::CString(pvarNewValue));
        else if (pstrPropertyName == QLatin1String("EndPlace"))
            SetEndPlace(korvale::FindItemByName(Places, korvale::vb::CString(pvarNewValue)));
        else if (pstrPropertyName == QLatin1String("CaseTracking"))
            CaseTracking = korvale::vb::CBool(pvarNewValue);
        else if (pstrPropertyName == QLatin1String("KeepHistory"))
            KeepHistory = korvale::vb::CBool(pvarNewValue);
    } catch (const korvale::Error &e) {
        ShowMessage(e.Description);
        return {};
    }
    SetDirty(true);
    return {};
}

std::shared_ptr<Arc> Workflow::CreateArc(const std::shared_ptr<Place> &pobjPlace,
                                         const std::shared_ptr<Transition> &pobjTransition,
                                         ArcDirectionConstant pintDirection)
{
    auto arc = std::make_shared<Arc>(m_context);
    auto segment = std::make_shared<Vector>();
    arc->Workflow = weak_from_this();
    arc->Place = pobjPlace;
    arc->Transition = pobjTransition;
    arc->ArcDirection = pintDirection;
    arc->Key = korvale::NextKey(Arcs, QStringLiteral("Arc"));
    segment->Key = korvale::NextKey(Vectors, QStringLiteral("Vector"));
    segment->Arc = arc;
    Arcs.Add(arc, arc->Key);
    Vectors.Add(segment, segment->Key);
    if (pintDirection != plxInArc && pintDirection != plxOutArc)
        return arc;
    if (!pobjPlace || !pobjTransition)
        throw ObjectNotSetError();
    if (pintDirection == plxInArc) {
        pobjTransition->InArcs.Add(arc, arc->Key);
        pobjPlace->OutArcs.Add(arc, arc->Key);
    } else {
        pobjTransition->OutArcs.Add(arc, arc->Key);
        pobjPlace->InArcs.Add(arc, arc->Key);
    }
    return arc;
}

void Workflow::z_RemoveArc(std::shared_ptr<Arc> &pobjArc)
{
    const auto segments = pobjArc->Vectors();
    if (!segments)
        throw ObjectNotSetError();
    for (const auto &entry : *segments)
        Vectors.Remove(entry.value->Key);
    for (const auto &entry : pobjArc->Elbows())
        Elbows.Remove(entry.value->Key);
    Arcs.Remove(pobjArc->Key);
    pobjArc.reset();
}

qint64 Workflow::nextTokenNumber()
{
    if (Tokens.Revision() != m_tokenNumberRevision) {
        const QString key = korvale::NextKey(Tokens, TokenPrefix);
        m_tokenNumber = key.mid(TokenPrefix.size()).toLongLong() - 1;
        m_tokenNumberRevision = Tokens.Revision();
    }
    return m_tokenNumber + 1;
}

QString Workflow::NextTokenKey()
{
    return tokenKey(nextTokenNumber());
}

std::shared_ptr<Token>
Workflow::CreateToken(const std::shared_ptr<Place> &pobjPlace,
                      const std::shared_ptr<Transition> &pobjCreateTransition,
                      const std::shared_ptr<WorkCase> &pobjWorkcase)
{
    if (!pobjPlace)
        throw ObjectNotSetError();
    const qint64 number = nextTokenNumber();
    auto token = std::make_shared<Token>();
    token->Key = tokenKey(number);
    token->Name = token->Key;
    token->Place = pobjPlace;
    token->CreateTransition = pobjCreateTransition;
    token->WorkCase = pobjWorkcase;
    if (const korvale::PropertyItemsPtr &properties = pobjPlace->TokenProperties) {
        if (properties->IsEmpty()) {
            token->SetEmptyCustomProperties();
        } else {
            auto copies = std::make_shared<korvale::PropertyItems>();
            for (const auto &entry : *properties)
                copies->Add(entry.value->Clone(), entry.value->Name);
            token->SetCustomProperties(copies);
        }
    }
    // A key one above every number in Tokens cannot be there yet.
    Tokens.AddUnique(token, token->Key);
    m_tokenNumber = number;
    m_tokenNumberRevision = Tokens.Revision();
    return token;
}

void Workflow::z_StartCase(const std::shared_ptr<WorkCase> &pobjCase)
{
    std::vector<std::shared_ptr<Place>> sources;
    for (const auto &entry : Places)
        if (entry.value->InArcs.IsEmpty())
            sources.push_back(entry.value);
    for (const auto &place : sources) {
        const auto token = CreateToken(place, nullptr, pobjCase);
        token->DateCreated = QDateTime::currentDateTimeUtc();
        place->AddToken(token);
    }
}

void Workflow::FireNext(const std::shared_ptr<Transition> &pobjTransition)
{
    if (m_context->CurrentUseMode == plxStepTest && !m_context->Dialogs().ConfirmFireNext()) {
        if (Diagram *diagram = m_context->CurrentDiagram)
            diagram->SetUseMode(plxDesign);
        else
            m_context->CurrentUseMode = plxDesign;
        return;
    }
    try {
        std::shared_ptr<Transition> transition = pobjTransition;
        if (!transition) {
            if (FiringStack.IsEmpty())
                throw ObjectNotSetError();
            transition = FiringStack.Item(1);
        }
        if (FiringStack.Contains(transition->Key))
            FiringStack.Remove(transition->Key);
        transition->Fire();
    } catch (const korvale::Error &e) {
        if (!IsNotFoundError(e))
            ShowMessage(e.Description);
    }
}

// The end place's token: cleared unless the history is kept, then reported as a finished case,
// or turned into the parent transition's output when the workflow runs as a sub-workflow.
void Workflow::endPlaceCaseFinished(const std::shared_ptr<Token> &token)
{
    try {
        if (!KeepHistory) {
            const auto place = token->Place.lock();
            if (!place)
                throw ObjectNotSetError();
            place->RemoveToken(token);
        }
        if (const auto parent = SubflowTransition.lock())
            finishInParent(*parent, token);
        else
            emit CaseFinished(token);
    } catch (const korvale::Error &e) {
        ShowMessage(e.Description);
    }
}

// One token per output arc of the parent transition, in the parent's own workflow, of the
// finished token's case, with its Tag and custom properties (the same collection); all are
// made first, then added in arc order.
void Workflow::finishInParent(const Transition &parent, const std::shared_ptr<Token> &token)
{
    const auto workflow = parent.Workflow.lock();
    if (!workflow)
        throw ObjectNotSetError();
    const auto parentShared = std::const_pointer_cast<Transition>(parent.shared_from_this());
    std::vector<std::pair<std::shared_ptr<Place>, std::shared_ptr<Token>>> output;
    for (const auto &out : parent.OutArcs) {
        const auto place = out.value->Place.lock();
        const auto made = workflow->CreateToken(place, parentShared, token->WorkCase);
        made->Tag = token->Tag;
        made->SetCustomProperties(token->CustomProperties());
        output.emplace_back(place, made);
    }
    for (const auto &[place, made] : output)
        place->AddToken(made);
}

} // namespace plxr
