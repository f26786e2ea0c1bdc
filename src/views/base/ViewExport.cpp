/*
 * Collects the caption and value lines that head an exported table, from the caller's texts, the
 * view and its organization panel, leaving out lines that do not apply.
 */
#include "views/base/ViewExport.h"

#include "base/TextEncoding.h"

namespace movra::views::base {

TExportLines ProfileExportLines(TBaseView& v, const std::string& title, const std::string& codes,
                                const std::string& figures, bool withArea) {
    TExportLines lines;
    const TOrgDataPanel& p = v.Panel();
    auto line = [&](const char* caption, const std::string& value) {
        // Every value is converted here, so pass Windows-1252 in; text already in UTF-8 would be
        // converted twice and garbled.
        lines.emplace_back(caption, movra::base::Cp1252ToUtf8(value));
    };
    line("Position", title);
    line("Codes", codes);
    line("Figures", figures);
    if (withArea) {
        line("Area", v.AreaFullName());
        line("Currency", v.CurrencyName());
    }
    // Without codes the parentheses are left out too.
    line("Industry", p.industry + (p.codes.empty() ? "" : " (" + p.codes + ")"));
    line("Size", p.sizeValue);
    line("Planning Date", p.planningDate);
    if (const std::string basis = v.AnnualizationBasis(); !basis.empty())
        line("Pay Period Basis", basis);
    return lines;
}

} // namespace movra::views::base
