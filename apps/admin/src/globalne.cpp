#include "globalne.h"

#include "platform/cp1250.h"

#include <memory>

namespace admin {
namespace {
std::unique_ptr<AdminGlobals>& instance()
{
    static std::unique_ptr<AdminGlobals> g = std::make_unique<AdminGlobals>();
    return g;
}
} // namespace

AdminGlobals& globalne() { return *instance(); }

void resetGlobalne()
{
    instance()->okna.unloadAll();
    instance() = std::make_unique<AdminGlobals>();
}

QString sciezkaKataloguDanych()
{
    const AdminGlobals& g = globalne();
    return g.ustawienia.sciezkaDanych + "/" + g.katalogDanych;
}

std::string doBiblioteki(const QString& text)
{
    return platform::utf8ToCp1250(text.toStdString());
}

} // namespace admin
