/*
 * Drives a QSerialPort at a fixed 9600 baud, 8 data bits, no parity, one stop bit and no flow
 * control. open must succeed before write, waitForBytes and readAll do anything. Waits poll in
 * kSliceMs slices, running Qt events and checking the stop callback between slices, so a caller on
 * the GUI thread keeps the screens responsive. Error text is kept in m_error for lastError, and a
 * device that disappears during a wait closes the port.
 */
#include "platform/serial_channel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSerialPort>
#include <QThread>

namespace lw::platform {

namespace {
// Length in milliseconds of one wait slice, and also the longest event-processing run per pass in
// pause.
constexpr int kSliceMs = 20;
}

SerialChannel::SerialChannel() : m_port(std::make_unique<QSerialPort>()) {}
SerialChannel::~SerialChannel() {
    close();
}

// Reopening first closes any earlier port. A failure message begins with the device name, followed
// by Qt's error text.
bool SerialChannel::open(const std::string& device) {
    close();
    m_error.clear();
    m_port->setPortName(QString::fromStdString(device));
    if (!m_port->open(QIODevice::ReadWrite)) {
        m_error = device + ": " + m_port->errorString().toStdString();
        return false;
    }
    const bool set = m_port->setBaudRate(QSerialPort::Baud9600) && m_port->setDataBits(QSerialPort::Data8) &&
                     m_port->setParity(QSerialPort::NoParity) && m_port->setStopBits(QSerialPort::OneStop) &&
                     m_port->setFlowControl(QSerialPort::NoFlowControl);
    if (!set) {
        m_error = device + ": " + m_port->errorString().toStdString();
        m_port->close();
        return false;
    }
    // Discards whatever sat in the port's buffers before the open, so stale bytes are not read as
    // a reply.
    m_port->clear();
    return true;
}

void SerialChannel::close() {
    if (m_port->isOpen()) m_port->close();
}

bool SerialChannel::isOpen() const {
    return m_port->isOpen();
}

bool SerialChannel::write(const std::string& bytes) {
    if (!m_port->isOpen()) return false;
    const qint64 n = m_port->write(bytes.data(), static_cast<qint64>(bytes.size()));
    // Fails if the port accepts fewer bytes than were given, or if sending does not finish within
    // one second.
    const bool ok = n == static_cast<qint64>(bytes.size()) && m_port->waitForBytesWritten(1000);
    if (!ok) m_error = m_port->errorString().toStdString();
    return ok;
}

// Returns the number of bytes buffered when the loop ends; this can be fewer than count after a
// timeout, a stop or a lost device, and is 0 once the port is closed. Nothing is read out of the
// buffer here.
size_t SerialChannel::waitForBytes(size_t count, std::chrono::milliseconds timeout) {
    QElapsedTimer clock;
    clock.start();
    while (m_port->isOpen() && static_cast<size_t>(m_port->bytesAvailable()) < count &&
           clock.elapsed() < timeout.count()) {
        if (cancelled()) break;
        m_port->waitForReadyRead(kSliceMs);
        if (m_port->error() == QSerialPort::ResourceError) { // the device went away (unplugged)
            m_error = m_port->errorString().toStdString();
            m_port->close();
            break;
        }
        // Lets the screens repaint between slices.
        QCoreApplication::processEvents();
    }
    return m_port->isOpen() ? static_cast<size_t>(m_port->bytesAvailable()) : 0;
}

std::string SerialChannel::readAll() {
    if (!m_port->isOpen()) return {};
    return m_port->readAll().toStdString();
}

// Does not touch the port. Each pass runs events and then sleeps 5 ms, so the loop does not spin
// while no events arrive.
void SerialChannel::pause(std::chrono::milliseconds duration) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < duration.count() && !cancelled()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, kSliceMs);
        QThread::msleep(5);
    }
}

} // namespace lw::platform
