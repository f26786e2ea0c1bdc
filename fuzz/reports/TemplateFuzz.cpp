// Template bytes through the report engine with a caller that answers every variable: the
// engine must render what it can or fail with EMyException, never crash or run away. A first
// byte of 0 takes the scrambled path.

#include "base/MyExceptions.h"
#include "reports/TFixedPitchMeasurer.h"
#include "reports/TReportProcessor.h"
#include "reports/TemplateFile.h"

#include <cstdint>
#include <string>

using namespace movra::reports;

namespace {

class TCountingSink : public IPageSink {
public:
    void PageDone(const TPage& page, std::span<const TFontSpec> fonts) override {
        for (const auto& op : page.ops)
            if (const auto* t = std::get_if<TTextOp>(&op))
                if (t->font < 0 || static_cast<std::size_t>(t->font) >= fonts.size())
                    __builtin_trap();
        ++pages;
    }
    int pages = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string text;
    try {
        if (IsScrambledTemplate(bytes))
            text = UnscrambleTemplate(bytes);
        else if (bytes.find('\0') != std::string::npos)
            return 0; // the file reader rejects it
        else
            text = Cp1252ToUtf8(bytes);
    } catch (const movra::base::EMyException&) {
        return 0;
    }

    TReportProcessor proc;
    proc.MaxLoopIterations = 40;
    proc.MaxTotalIterations = 400;
    proc.MaxWords = 20000;
    proc.CalcTotalPages = size % 2 == 0;
    proc.OnVariable = [](const TVariable& v, TVariableAnswer& a) {
        // loops run three times; odd ids answer template text, others plain text
        a.text =
            v.loopLevel > 0 && v.loopIdx[static_cast<std::size_t>(v.loopLevel - 1)] > 3 ? "F" : "T";
        if (v.id % 2 != 0) {
            a.text = "{FONT(+B)}v<1>\t{TABS(R100:50)}x\r\n";
            a.templateText = true;
        } else if (v.id != 0) {
            a.text = "{plain} <2>\f";
        }
    };
    proc.OnCustom = [](int, const TCustomOp&) {};
    proc.SetTemplateText(text, "fuzz.prt");
    TDeviceInfo device;
    device.offsetLeft = 12;
    device.offsetTop = 9;
    TFixedPitchMeasurer measurer;
    TCountingSink sink;
    try {
        proc.Run(device, measurer, sink);
    } catch (const movra::base::EMyException&) {
    }
    return 0;
}
