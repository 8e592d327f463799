// SPDX-License-Identifier: GPL-3.0-or-later
// One QGuiApplication for the whole test program: documents need fonts, fonts need it.
#include <QGuiApplication>
#include <gtest/gtest.h>

namespace {

class GuiApplication : public ::testing::Environment {
  public:
    void SetUp() override {
        if (QGuiApplication::instance() == nullptr)
            app_ = new QGuiApplication(argc_, argv_);
    }
    void TearDown() override { delete app_; }

  private:
    int argc_ = 1;
    char name_[16] = "wfw_tests";
    char *argv_[2] = {name_, nullptr};
    QGuiApplication *app_ = nullptr;
};

const auto *const kEnvironment = ::testing::AddGlobalTestEnvironment(new GuiApplication);

} // namespace
