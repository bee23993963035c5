// Checking Com Port: the paper-clip loop-back test of COM ports 1 to 8.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>

#include "base/byte_channel.h"
#include "base/prompter.h"

namespace lw::weather::ui {

class ComCheckScreen : public QDialog {
    Q_OBJECT
public:
    // channel: the serial port the tests use; deviceOf: COM port n -> device.
    ComCheckScreen(base::Prompter& prompter, std::unique_ptr<base::ByteChannel> channel,
                   std::function<std::string(int)> deviceOf, QWidget* parent = nullptr);
    ~ComCheckScreen() override;
    // Runs the test of COM port n (1..8) and shows its message.
    void testPort(int port);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    base::Prompter& m_prompter;
    std::unique_ptr<base::ByteChannel> m_channel;
    std::function<std::string(int)> m_deviceOf;
};

} // namespace lw::weather::ui
