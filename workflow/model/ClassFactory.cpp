/*
 * Maps class identifiers to functions that make objects. The constructor fills the map through
 * Register, and Create looks up the identifier and calls the function found with the caller's
 * context. Three kinds of maker hide how each class is built, so Create treats them alike.
 */
#include "workflow/model/ClassFactory.h"

#include "workflow/model/Arc.h"
#include "workflow/model/PLXRDB.h"
#include "workflow/model/Place.h"
#include "workflow/model/Token.h"
#include "workflow/model/Transition.h"
#include "workflow/model/WorkCase.h"
#include "workflow/model/Workflow.h"

namespace plxr {

namespace {

template <typename T> ClassFactory::Creator madeWithContext()
{
    return [](const std::shared_ptr<Context> &context) { return std::make_shared<T>(context); };
}

template <typename T> ClassFactory::Creator madeAlone()
{
    return [](const std::shared_ptr<Context> &) { return std::make_shared<T>(); };
}

// A token is held by TokenRef: the object handed out holds one until its last copy goes.
ClassFactory::Creator madeToken()
{
    return [](const std::shared_ptr<Context> &) -> std::shared_ptr<Object> {
        // The raw pointer is taken before the reference moves into the deleter. That deleter never
        // deletes the token; it only gives up the one reference it holds, so other holders of a
        // TokenRef keep the token alive.
        TokenRef token = Token::Create();
        Token *made = token.get();
        return std::shared_ptr<Object>(
            made, [held = std::move(token)](Object *) mutable { held.reset(); });
    };
}

} // namespace

ClassFactory::ClassFactory()
{
    Register(QStringLiteral("PLXR.Workflow.1"), madeWithContext<Workflow>());
    Register(QStringLiteral("PLXR.Place.1"), madeWithContext<Place>());
    Register(QStringLiteral("PLXR.Transition.1"), madeWithContext<Transition>());
    Register(QStringLiteral("PLXR.Arc.1"), madeWithContext<Arc>());
    Register(QStringLiteral("PLXR.Token.1"), madeToken());
    Register(QStringLiteral("PLXR.WorkCase.1"), madeAlone<WorkCase>());
    Register(QStringLiteral("PLXR.PLXRDB.1"), madeWithContext<PLXRDB>());
}

void ClassFactory::Register(const QString &classId, Creator creator)
{
    // Registering an identifier again, even in other letter case, replaces its earlier creator.
    m_creators.insert(classId.toCaseFolded(), std::move(creator));
}

std::shared_ptr<Object> ClassFactory::Create(const QString &classId,
                                             const std::shared_ptr<Context> &context) const
{
    const auto it = m_creators.constFind(classId.toCaseFolded());
    return it == m_creators.constEnd() ? nullptr : (*it)(context);
}

} // namespace plxr
