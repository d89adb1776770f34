#pragma once

#include "workflow/model/Enumerations.h"
#include "workflow/model/Forward.h"
#include "workflow/model/Object.h"

#include <QObject>
#include <QPointer>
#include <QString>

namespace plxr {

// The directed connection between one place and one transition of a workflow: an input arc
// of the transition runs from the place (plxInArc), an output arc into it (plxOutArc). Its
// guard names the output choice of a selecting transition. Made by Workflow::CreateArc, held
// by std::shared_ptr; its workflow and ends are not owned (the workflow owns its nodes).
class Arc : public QObject, public plxr::Object
{
    Q_OBJECT
    Q_PROPERTY(QString Class READ Class CONSTANT)
    Q_PROPERTY(QString Key MEMBER Key)
    Q_PROPERTY(qint32 RecId MEMBER RecId)
    Q_PROPERTY(QString Guard READ Guard WRITE SetGuard)
    Q_PROPERTY(QString Weight READ Weight)

public:
    explicit Arc(std::shared_ptr<Context> context);
    ~Arc() override;

    // "Arc" and a number.
    QString Key;
    QPointer<plxr::Workflow> Workflow;
    QPointer<plxr::Transition> Transition;
    QPointer<plxr::Place> Place;
    ArcDirectionConstant ArcDirection = ArcDirectionConstant(0);
    qint32 RecId = 0;

    QString Class() const override { return QStringLiteral("PLXR.Arc.1"); }

    // The value a token takes along this path: "1" for a new arc.
    QString Weight() const { return m_weight; }
    // The condition a token must satisfy to use this path: empty for a new arc. Setting it
    // marks the arc changed.
    QString Guard() const { return m_guard; }
    void SetGuard(const QString &pstrGuard);

    bool Dirty() const { return m_dirty; }
    void SetDirty(bool dirty) { m_dirty = dirty; }

    // The segments of the workflow's Vectors that belong to this arc, in that collection's
    // order, keyed by segment key; null when the arc has no workflow.
    std::shared_ptr<VectorCollection> Vectors() const;
    // The bend points of the context's current workflow whose incoming or outgoing segment
    // belongs to this arc, keyed by bend-point key; empty when there are none.
    ElbowCollection Elbows() const;

private:
    std::shared_ptr<Context> m_context;
    QString m_weight = QStringLiteral("1");
    QString m_guard;
    bool m_dirty = false;
};

} // namespace plxr
