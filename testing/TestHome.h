#pragma once

#include "platform/TestDialogs.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace korvale::testing {

// A fresh program folder (KORVALE_HOME) and the dialog double for one test.
class TestHome : public ::testing::Test
{
protected:
    TestHome();
    ~TestHome() override;

    QString Path(const QString &name) const;

    QTemporaryDir Home;
    TestDialogs Dialogs;

private:
    QByteArray m_previousHome;
};

} // namespace korvale::testing
