#pragma once

#include "platform/AdapterList.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The device identity sent to the school's server: the address of one network card.
namespace modGetMACadr {

// The address of the machine's chosen Ethernet adapter, or the empty text when none can be chosen or
// the adapter list cannot be read.
QString GetMacAddress();

// The choice itself, over a list in the system's order. First pass: the first Ethernet adapter with
// an address other than 00-00-00-00-00-00 whose description does not end in "Virtual Adapter"
// (case-sensitive). Second pass, when the first found none: the first Ethernet adapter with a
// non-zero address, whatever its description. Otherwise the empty text.
QString GetMacAddress(const QList<NetworkAdapter>& adapters);

// Bytes 0 to 5 as two upper-case hex digits each, joined by "-" (a missing byte counts as 0).
QString FormatMacAddress(const QByteArray& address);

// The text before its first NUL character.
QString TrimAtNull(const QString& text);

} // namespace modGetMACadr
