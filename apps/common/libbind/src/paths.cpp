// The library calls that take a path or a file or lock name, from the
// program's text (UTF-8) to the text each library reads.
#include "libbind/libbind.h"

#include "platform/cp1250.h"

#include <cerrno>
#include <optional>

// ZGR_FN without its check: these are the functions it sends the calls that
// take a path to.
#define PATH_FN(lib, name) (::libbind::detail::function<decltype(&name)>(::libbind::Lib::lib, #name))

namespace libbind {

namespace {

constexpr uint8_t kFileError = 1;

// A text the libraries take up to its zero byte: one inside it would cut the
// path short.
bool whole(std::string_view text) { return text.find('\0') == std::string_view::npos; }

// The text as the base, communication and event libraries read it; none
// when they would read it back as another text.
std::optional<std::string> in1250(std::string_view text)
{
    if (!whole(text))
        return std::nullopt;
    if (!platform::fitsCp1250(text))
        return std::nullopt;
    return platform::utf8ToCp1250(text);
}

// The text as the report library reads it: unchanged.
std::optional<std::string> asItIs(std::string_view text)
{
    if (!whole(text))
        return std::nullopt;
    return std::string(text);
}

} // namespace

int32_t SetDir(std::string_view path)
{
    const auto p = in1250(path);
    return p ? PATH_FN(Velbase, ZGRB_SetDir)(p->c_str()) : ENOENT;
}

ZgrLockHandle CreateLock(std::string_view area, std::string_view name, std::string_view holder,
                         std::string* previousHolder)
{
    const auto a = in1250(area);
    const auto n = in1250(name);
    if (!a || !n)
        return -1;
    // The holder text is stored, never a name: a character the code page
    // lacks is stored as the library's '?'.
    const std::string h = platform::utf8ToCp1250(holder);
    std::string answer(kHolderRoom, ' ');
    const ZgrLockHandle lock = PATH_FN(Velbase, ZGRB_CreateLock)(a->c_str(), n->c_str(), h.c_str(), answer.data());
    if (lock == -1 && previousHolder)
        *previousHolder = platform::cp1250ToUtf8(answer);
    return lock;
}

uint8_t GetPlanRange(std::string_view plan, int32_t* first, int32_t* last)
{
    const auto p = in1250(plan);
    return p ? PATH_FN(Velbase, ZGRB_GetPlanRange)(p->c_str(), first, last) : kFileError;
}

uint8_t AlignPlanRange(std::string_view plan, int32_t* from, int32_t* to)
{
    const auto p = in1250(plan);
    return p ? PATH_FN(Velbase, ZGRB_AlignPlanRange)(p->c_str(), from, to) : kFileError;
}

uint8_t Read(ZGRC_Link* link, uint8_t address, std::string_view fileName, const VelProgress* progress)
{
    const auto f = in1250(fileName);
    return f ? PATH_FN(Velcomm, ZGRC_Read)(link, address, f->c_str(), progress) : kFileError;
}

uint8_t ConvertData(std::string_view fileName, const VelProgress* progress)
{
    const auto f = in1250(fileName);
    return f ? PATH_FN(Velcomm, ZGRC_ConvertData)(f->c_str(), progress) : kFileError;
}

uint8_t PersonalReport(std::string_view base, int32_t card, std::string_view plan, int32_t from, int32_t to,
                       const uint8_t* mask, const VelProgress* progress)
{
    const auto b = asItIs(base);
    const auto p = asItIs(plan);
    if (!b || !p)
        return kFileError;
    return PATH_FN(Velrprt, ZGRR_PersonalReport)(b->c_str(), card, p->c_str(), from, to, mask, progress);
}

uint8_t AddPlan(ZGRR_PlanList list, std::string_view plan, int32_t from, int32_t to)
{
    const auto p = asItIs(plan);
    return p ? PATH_FN(Velrprt, ZGRR_AddPlan)(list, p->c_str(), from, to) : kFileError;
}

uint8_t Report(std::string_view base, ZGRR_PlanList list, const uint8_t* mask, const VelProgress* progress)
{
    const auto b = asItIs(base);
    return b ? PATH_FN(Velrprt, ZGRR_Report)(b->c_str(), list, mask, progress) : kFileError;
}

uint8_t GetEvents(std::string_view base, int32_t from, int32_t to, int32_t card, const uint8_t* readerMask,
                  const VelProgress* progress)
{
    const auto b = in1250(base);
    return b ? PATH_FN(Velevedt, ZGRE_GetEvents)(b->c_str(), from, to, card, readerMask, progress) : kFileError;
}

uint8_t AddEvents(std::string_view base, int32_t from, int32_t to, int32_t card)
{
    const auto b = in1250(base);
    return b ? PATH_FN(Velevedt, ZGRE_AddEvents)(b->c_str(), from, to, card) : kFileError;
}

uint8_t DelEvents(std::string_view base, int32_t from, int32_t to, int32_t card)
{
    const auto b = in1250(base);
    return b ? PATH_FN(Velevedt, ZGRE_DelEvents)(b->c_str(), from, to, card) : kFileError;
}

uint8_t ExportEvents(std::string_view file, int32_t from, int32_t to, const uint8_t* cardMask,
                     const uint8_t* readerMask, const VelProgress* progress)
{
    const auto f = in1250(file);
    return f ? PATH_FN(Velevedt, ZGRE_ExportEvents)(f->c_str(), from, to, cardMask, readerMask, progress)
             : kFileError;
}

} // namespace libbind
