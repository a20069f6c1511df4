/*
 * Looks for a default route in the kernel's routing tables under /proc, read afresh on each call,
 * with IPv6 consulted only if IPv4 has none. Nothing is sent over the network, so a route that
 * leads nowhere still counts as connected. A check set by setConnectionCheck takes precedence over
 * both tables.
 */
#include "connection.h"

#include <QFile>
#include <QList>

namespace platform {

namespace {

// /proc/net/route: Iface Destination Gateway Flags ..., hexadecimal fields.
bool hasIpv4DefaultRoute()
{
    QFile routes(QStringLiteral("/proc/net/route"));
    if (!routes.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> lines = routes.readAll().split('\n');
    // Starts at 1 because the first line holds the column names.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> f = lines.at(i).simplified().split(' ');
        // The empty piece after the last newline has one field, so the size test drops it before
        // f.at(3) is read.
        if (f.size() < 4 || f.at(0) == "lo")
            continue;
        bool ok = false;
        const uint flags = f.at(3).toUInt(&ok, 16);
        if (ok && f.at(1) == "00000000" && (flags & 0x1)) // destination 0.0.0.0, route up
            return true;
    }
    return false;
}

// /proc/net/ipv6_route: destination, prefix length, ..., flags, interface.
bool hasIpv6DefaultRoute()
{
    QFile routes(QStringLiteral("/proc/net/ipv6_route"));
    if (!routes.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : routes.readAll().split('\n')) {
        const QList<QByteArray> f = line.simplified().split(' ');
        if (f.size() < 10 || f.at(9) == "lo")
            continue;
        bool ok = false;
        const uint flags = f.at(8).toUInt(&ok, 16);
        if (ok && f.at(0) == QByteArray(32, '0') && f.at(1) == "00" && (flags & 0x1)
            && !(flags & 0x200)) // up, and not a reject route
            return true;
    }
    return false;
}

// Returned by reference so that setConnectionCheck can assign to it; an empty function means the
// routing tables decide.
std::function<bool()>& check()
{
    static std::function<bool()> current;
    return current;
}

} // namespace

bool isConnectedToInternet()
{
    if (check())
        return check()();
    return hasIpv4DefaultRoute() || hasIpv6DefaultRoute();
}

void setConnectionCheck(std::function<bool()> replacement)
{
    check() = std::move(replacement);
}

} // namespace platform
