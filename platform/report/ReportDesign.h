// A report design: page, bands and the objects on them, read from our own
// readable text format. A design is data: it names fields of the data it is
// filled with and never a file or a program.
//
// One statement per line: a word and its attributes name=value (values with
// blanks in double quotes, \" and \\ inside them); lines starting with # are
// comments. Measures are millimetres, font sizes points, colours #RRGGBB.
//
//   report format=1 name="Checadas"                  first line
//   page size=Letter|A4|Legal|custom width= height= orientation=portrait|landscape margins=l,t,r,b
//   font family="DejaVu Sans" size=9 bold=no ...     defaults of the texts below it
//   band <kind> height= [newpage=yes]                the objects below belong to it
//     kinds: title, pageheader, pagefooter, summary; dataheader and
//     groupheader condition="expr" (both belong to the next masterdata band);
//     masterdata dataset=<name>; groupfooter (after its masterdata band,
//     innermost group first). newpage starts the band on a new page (a group
//     header: each group after the first).
//   text x= y= w= h= value="Empleado: [ClaveEmpleado]" [family size bold italic
//        align=left|center|right valign=top|middle|bottom wrap border color]
//   line x1= y1= x2= y2= [width color]
//   box x= y= w= h= [width fill color]
//   image x= y= w= h= field=<expression giving the picture's bytes>
//   barcode x= y= w= h= value="[ClaveEmpleado]" [text=yes|no size ...]   Code 128
//   every object: [visible="expression"]; text, box, image and barcode may
//   take their width from the data: w="[expression]" (millimetres, 0 to 2000)
//
// Texts hold expressions in square brackets (TextTemplate.h, Expression.h).
// Sum and Count total the rows of their group in a group footer, of the
// report in the summary, and of the page in the page footer.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Expression.h"
#include "TextTemplate.h"

namespace marvek::report {

struct PageSetup {
  double width = 215.9;  // millimetres, Letter
  double height = 279.4;
  double left = 10, top = 10, right = 10, bottom = 10;
};

struct TextStyle {
  enum class Align { Left, Center, Right };
  enum class VAlign { Top, Middle, Bottom };
  std::string family = "DejaVu Sans";
  double size = 9;  // points
  bool bold = false;
  bool italic = false;
  Align align = Align::Left;
  VAlign valign = VAlign::Top;
  bool wrap = false;
  bool border = false;
  std::uint32_t color = 0x000000;  // 0xRRGGBB
};

struct ReportObject {
  enum class Kind { Text, Line, Box, Image, Barcode };
  Kind kind = Kind::Text;
  double x = 0, y = 0, w = 0, h = 0;  // millimetres within the band; a line runs from (x,y) to (x+w,y+h)
  TextTemplate value;                  // text and barcode
  std::shared_ptr<const ExprNode> field;    // image: the field holding the picture's bytes
  std::shared_ptr<const ExprNode> visible;  // printed only when true; always when null
  std::shared_ptr<const ExprNode> width;    // the width from the data, instead of w; none when null
  TextStyle style;
  double lineWidth = 0.2;  // millimetres
  std::optional<std::uint32_t> fill;
  bool showText = true;  // barcode: the encoded text under the bars
  int line = 0;          // line of the design text, for error messages
};

struct Band {
  enum class Kind { Title, PageHeader, PageFooter, DataHeader, GroupHeader, MasterData, GroupFooter, Summary };
  Kind kind = Kind::MasterData;
  double height = 0;
  std::shared_ptr<const ExprNode> condition;  // group header: a new group starts when it changes
  std::string dataSet;                        // master data
  bool newPage = false;  // starts on a new page; a group header: each group after the first
  std::vector<ReportObject> objects;
  int line = 0;
};

// One master data band with the bands that frame it. Group headers run
// outermost first; groupFooters[i] closes groupHeaders[i] (or is absent).
struct DataSection {
  std::optional<std::size_t> header;
  std::vector<std::size_t> groupHeaders;
  std::size_t data = 0;
  std::vector<std::optional<std::size_t>> groupFooters;
};

struct ReportDesign {
  std::string name;
  PageSetup page;
  std::vector<Band> bands;  // in the order of the text
  std::optional<std::size_t> title, pageHeader, pageFooter, summary;
  std::vector<DataSection> sections;
};

// Reads a design text; throws ReportError naming the line of the first fault.
ReportDesign ParseReportDesign(std::string_view text);

}  // namespace marvek::report
