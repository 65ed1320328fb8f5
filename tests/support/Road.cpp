#include "tests/support/Road.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace test {
namespace {

GreyPage htmlPicturesOf(const Converter& converter) {
    const std::string html = readFile(converter.outputEndingIn(".html"));
    const std::regex picture(
        R"re(<img src="([^"]+)"[^>]*style="left:([-0-9.]+)px;top:([-0-9.]+)px;width:([0-9.]+)px;height:([0-9.]+)px([^"]*)")re");
    std::vector<std::string> command = {"convert", "-size", "612x792", "xc:white"};
    const auto points = [](const std::string& pixels) { return std::stod(pixels) * 72 / 96; };
    for (std::sregex_iterator it(html.begin(), html.end(), picture), end; it != end; ++it) {
        const std::smatch& m = *it;
        const std::string file = converter.outputPath(m[1].str());
        double left = points(m[2]), top = points(m[3]), width = points(m[4]), height = points(m[5]);
        // A picture that keeps its shape stands as large as it fits, in the middle of its box.
        if (m[6].str().find("object-fit:contain") != std::string::npos) {
            std::istringstream pixels(outputOf({"identify", "-format", "%w %h", file}));
            double across = 0, down = 0;
            if (pixels >> across >> down && across > 0 && down > 0) {
                const double scale = std::min(width / across, height / down);
                left += (width - across * scale) / 2;
                top += (height - down * scale) / 2;
                width = across * scale;
                height = down * scale;
            }
        }
        char geometry[64];
        std::snprintf(geometry, sizeof geometry, "%+.0f%+.0f", left, top);
        char size[64];
        std::snprintf(size, sizeof size, "%.0fx%.0f!", std::max(1.0, width), std::max(1.0, height));
        // A picture that multiplies itself with the page shows what lies beneath its white, as a browser draws it.
        const bool multiplies = m[6].str().find("mix-blend-mode:multiply") != std::string::npos;
        command.insert(command.end(), {"(", file, "-resize", size, ")", "-geometry", geometry, "-compose",
                                       multiplies ? "Multiply" : "Over", "-composite"});
    }
    command.insert(command.end(), {"-colorspace", "Gray", "-depth", "8", "pgm:-"});
    return GreyPage(outputOf(command));
}

}  // namespace

std::string readBackAfp(const Converter& converter, const Converter& reader, std::vector<std::string> options) {
    const std::string afp = converter.outputEndingIn(".afp");
    const std::string resources = afp.substr(0, afp.size() - 4) + ".rgp";
    if (std::filesystem::exists(resources)) options.insert(options.begin(), "-rf:" + resources);
    options.push_back(afp);
    const ProcessResult read = reader.run(options);
    if (read.status != 0) throw std::runtime_error("the AFP output does not read back: " + read.out + read.err);
    return reader.onlyOutput();
}

ProcessResult convertOn(const Road& road, std::string_view input, const Converter& converter) {
    std::vector<std::string> options = road.options;
    if (*road.settings) {
        options.push_back("-if:" + converter.dir.write("run.ini", std::string("[Settings]\n") + road.settings));
    }
    return converter.convert(input, options, "input.pdf");
}

GreyPage shownPage(const Converter& converter, ReadBack readBack) {
    switch (readBack) {
    case ReadBack::Pdf: return greyPdfPageOf(converter.onlyOutput());
    case ReadBack::Picture: return greyPictureOf(converter.onlyOutput() + "[0]");
    case ReadBack::HtmlPage: return htmlPicturesOf(converter);
    case ReadBack::HtmlPicture: return greyPictureOf(htmlPictureOf(converter));
    case ReadBack::Afp: {
        const Converter reader;
        return greyPdfPageOf(readBackAfp(converter, reader, {"-PDF"}));
    }
    case ReadBack::AfpPng: {
        const Converter reader;
        return greyPictureOf(readBackAfp(converter, reader, {"-PNG", "-pr:72"}));
    }
    case ReadBack::AfpTiffG4: {
        const Converter reader;
        return greyPictureOf(readBackAfp(converter, reader, {"-TIFF", "-G4", "-pr:72"}) + "[0]");
    }
    }
    throw std::logic_error("no such read-back");
}

std::string htmlPictureOf(const Converter& converter) {
    for (const std::string& file : converter.outputs()) {
        if (file.ends_with(".png")) return converter.outputPath(file);
    }
    throw std::runtime_error("the HTML page has no picture");
}

double inkScoreOn(const Road& road, std::string_view input, const GreyPage& wanted) {
    const Converter converter;
    const ProcessResult result = convertOn(road, input, converter);
    if (result.status != road.status) {
        throw std::runtime_error(std::string(road.name) + " ends with " + std::to_string(result.status) + ": " +
                                 result.out + result.err);
    }
    return inkScore(shownPage(converter, road.readBack), wanted);
}

}  // namespace test
