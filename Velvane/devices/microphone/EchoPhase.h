#pragma once

#include <QObject>

namespace velvane {

// The namespace carries the enumeration's meta-object, so that the views can name its values.
namespace EchoTest {
Q_NAMESPACE

// Where the record-and-play-back test stands. `idle`: no test has run, or the last one could
// not begin.
enum class EchoPhase { idle, recording, playing, done };
Q_ENUM_NS(EchoPhase)

}  // namespace EchoTest

using EchoTest::EchoPhase;

}  // namespace velvane
