#include "core/Base/Config/woxProductNotice.h"
#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Parser/Config/woxOptionsParser.h"

namespace {

constexpr char kOptionLines[] = R"usage(
  -pr:200/240/300              --> Set page resolution
  -std                         --> Read/Write to standard input/output
  -si                          --> Read from standard input; its format is told from its data as for a file
  -so                          --> Write to standard output: one PDF file (-ALL of one input, or -DOC_MERGE),
                                   or AFP or ASCII of any mode, whose files follow one another
  -AFP/PDF/TIFF/JPEG/ASCII/PNG/GIF --> Output file format
  -TIF                         --> The same as -TIFF
  -TIFF:G4/LZW/JPEG/...        --> TIFF output with that compression
  -AFP:BW                      --> AFP output in black and white
  -PDFA[:A|B]                  --> PDF/A-1 output file format, Level B is default
  -PDFUA[:R]                   --> PDF/UA output file format; R makes it PDF/A-1a as well
  -PCX/html                    --> PCX output (not built) or HTML output, made by the script html.pm
  -of:PDF                      --> Output file format by its name, as OutputFormat in the ini file
  -PAGE                        --> One file for each page in AFP document
  -DOC                         --> One file for each AFP document
  -ALL                         --> One file for all documents
  -DOC_INDEX[:xml|csv]         --> One file for each Document Index, with index files of that format
  -DOC_MERGE                   --> Merge AFP/TIFF files into a pdf file
  -DOC_COLD[:xml|csv]          --> Use COLD option: documents as the script ends them, with index files only in a format given
  -xft:xml|csv                 --> Index file format, with -DOC_INDEX or -DOC_COLD
  -po                          --> One file for each page of a TIFF output document. Only for TIFF output
  -mc                          --> Ascii format Page Maximum Column
  -mr                          --> Ascii format Page Maximum Row
  -iASCII                      --> ASCII output of information about the input, quietly
  -dc                          --> Document Count - Sub Directory creation
  -c                           --> Colored image. For PDF, JPEG, PNG and TIFF JPEG/UNCOMPRESSED
  -G4/G4D/G3/G3D/UNCOMPRESSED/PACK/JPG/LZW --> Output TIFF format. Only for TIFF
  -G3_FAX/G4_FAX/G4_FAX_FO/HUFFMAN --> Further names of TIFF formats (HUFFMAN is refused)
  -BW                          --> Output Format type. Only for AFP Output
  -SCALETOGRAY/PRESERVEBLACK   --> Set Alias
  -bws:Dither|Threshold:Adaptive|Threshold:n --> How colour becomes black and white
  -r:90,180,270,portrait,landscape --> Page Rotation
  -ct:<color tolerance>        --> Color tolerance to map RGB/CMYK values to spot color, value could between 0 to 255
  -cmp:<percent>               --> Color map percentage
  -clr:<name>,<red>,<green>,<blue> --> An entry of the AFP color table
  -bm                          --> Create book mark for PDF files
  -dpc                         --> PDF without compression
  -nco                         --> No coded output: each page of a PDF input is drawn whole as an image
  -afpin/pdfin/tiffin/jpegin/gifin/pngin/bmpin/pcxin --> Input format, when the data do not tell it
  -lpdin/mmdin                 --> Line data or mixed-mode data input, with -sft
  -asciiin                     --> ASCII input (not built)
  -sft:<section>               --> The spool file type section of the ini file that describes line data
  -ip:/opt/skarvel             --> Set ini path
  -if:/opt/skarvel/skarvel.ini --> Set ini file name
  -tpr:<section>               --> The transformation profile: an ini section whose settings override the others
  -rp:/opt/skarvel/resource    --> Set resource path
  -lp:/opt/skarvel/log         --> Set log path
  -cp:/opt/skarvel/afpcp       --> Set AFP-codepage path
  -ap:/opt/skarvel/resource    --> Set AFP font resource path
  -fp:/opt/skarvel/extfont     --> Set font path to additional Type1 and TrueType fonts
  -op:/opt/skarvel/pdf         --> Set output file path
  -xp:/opt/skarvel/index       --> Set index file path
  -ovp:/opt/skarvel/resource   --> Set Overlay path
  -psp:/opt/skarvel/resource   --> Set Page Segment path
  -fdp:/opt/skarvel/resource   --> Set FormDef path
  -pdp:/opt/skarvel/resource   --> Set PageDef path
  -ocp:/opt/skarvel/resource   --> Set Object Container path
  -mf:mapping.def              --> Font mapping definition file
  -ttfi:ByteCode|AutoHint      --> TrueType font interpreter
  -dcp:T1V10273                --> Code Page to be used for Indexes
  -sd:n                        --> Starting Document Id, with -DOC_INDEX (AFP) and -DOC_COLD only
  -ed:n                        --> Ending Document Id, with -DOC_INDEX (AFP) and -DOC_COLD only
  -jq:n                        --> JPEG Quality used to compress object data, where n could be 1 to 100
  -os:<width>,<height>         --> Size of output document in pixels, turned to the page: the shorter side takes the smaller
  -oscale:<size>,<condition>   --> Output scale
  -s2s:<size>,<condition>,<tolerance>,<on|off> --> Scale to size
  -wm:wmText,<FontName>,<FontSize>
	<RotAngle>,<RedMask>,<GreenMask>,<BlueMask> --> Watermark Details; FontSize in tenths of a point (240 = 24 pt)
  -sa:script arguments         --> Set script arguments
  -sp:script procedure         --> Set script procedure filename, run with -DOC_COLD (and for line data) only
  -sw:scriptwriter.pm          --> Script output writer
  -swa:<arguments>             --> Script writer arguments
  -sub:Pixel|mm|inch           --> Unit of the script's positions
  -fd:F1hqsd                   --> Formdef to be used
  -pd:P1hqsd                   --> Pagedef to be used
  -rf:ResFile                  --> Explicit Resource File to be used
  -rgp:0|1|n                   --> Resource group of AFP output: none, one for the run, one for each file
  -xf:DocIndexFile             --> Explicit Document Index File to be used
  -cf:PERL                     --> Script language of the COLD document script
  -pp:fp[-tp]                  --> Process Pages from page (fp) to page (tp), e.g.: -pp:100-200.
  -pc:n                        --> Page parse count
  -sod                         --> Save object container data on disk
  -u                           --> Generate unique output file name
  -cfe:<extension>             --> Custom output file extension
  -Strict                      --> Stop the process when a resource is not found
  -p                           --> Write Protocol Information
  -q                           --> Turn quiet mode on: errors only
  -q2                          --> Quiet mode, and no information messages
  -ncm                         --> No console message, turn on standard error redirection to file
                                   (NOTE: Messages are redirected to "zul_msg_<timestamp>.txt" file in system path)
  -l                           --> Turn logging on
  -lf                          --> Turn fonts-only logging on
  -ll:1,2,3,4,5,6,[RES|(ResType)+],[INFO|WARN|DEBUG|INWARN|OUTWARN] --> Sets the logging level.ResType is one or more out of OLY,PSEG,FNTR,CDP,MMAP,FDEF,IOB
  -flush                       --> Flush the log after each line
  -pv                          --> Launch preview
  -s                           --> Write Statistics
  -ell:1|2                     --> Set Exception Logging Level
  -ps:[<OwnerPwd>][,[<UserPwd>][,[<Key Length>][,<Permission Flags>]]] --> Set PDF Security Options;
                                   for a PDF input, its password: -ps:<OwnerPwd> or -ps:,<UserPwd>
  -tp                          --> Set Temporary Path
  -nocmyktorgb                 --> Pass through CMYK color images as is to PDF
  -pfh:PDFFontHeightFactor     --> PDF Font Height Factor. Should be greater than or equal to 1.0
  -imcs:<ImageMaxCacheSize>    --> Maximum Cache Size for Images in MegaBytes
  -mvo:<MaxVectorObjects>      --> Maximum Vector Objects Per Page
  -mgp:<MaxGraphicPrimitives>  --> Maximum Graphic Primitives Per Page
  -cpt:<ClipTolerance>         --> Clip Tolerance
  -rogt:<ROGTolerance>         --> ROG Tolerance
  -rt:<thickness>              --> Rectangle Minimum Thickness
  -csf:<factor>                --> Curve Sampling Factor
  -plw:<width>                 --> Printable Line Width
  -glw:<width>                 --> GOCA Line Width
  -glwf:<factor>               --> GOCA Line Width Factor
  -mvsr:<value>                --> Maximum value for SOCA resolve
  -fr:<resolution>             --> Raster Font Resolution
  -ipr:<resolution>            --> IPS page resolution
  -dst:<bias>                  --> DST Bias
  -fnpt:"'%s',SPOOLNAME"       --> Filename pattern (without extension) for naming output files
                                   Refer skarvel.ini FilenamePattern attribute for more details:
                                   NOTE: Format part of filename pattern must be enclosed in double quotes, also
                                         double quotes must be escaped when invoking Skarvel from batch or script
  -isf:<Stretch Filtername>,<Shrink Filtername>    --> Image Resize Filter
  -irf:<Rotation Filtername>   --> Image Rotation Filter
  -is2cf:<AllowSOCAColor>,<ForcePTValueControl>   --> AFP IS2 Compliance Flags
  -acl:modcap|modcais1|modcais2 --> AFP Compliance Level
  -aof:<flags>                 --> AFP Output Flags
  -ptxpf:<flags>               --> PTX Processing Flags
  -tpf:Text|Char|OChar         --> Text Presentation Fidelity
  -ppcf:<PDF Parser Config Filename>   --> PDF Parser Configuration Filename
  -ari                         --> Turn on auto rotate image
  -ipv:<DefaultInputResolution>        --> Default Input Image Resolution
  -ipf:<flags>                 --> Image Process Flags
  -ir:<resolutions>            --> Input Resolutions
  -ipt:<flags>                 --> Image Pass Through
  -sis:<width>,<height>        --> Skip Image Size
  -fpm:<parameters>            --> Flate Parameters
  -pcfs:<CCITT>,<Flate>        --> PDF Custom Filter Stream
  -bwd:<width>                 --> Barcode Width
  -bht:<height>                --> Barcode Height
  -pui:<options>               --> PDF viewer UI Options
  -pwn:<options>               --> PDF viewer Window Options
  -pov:<version>               --> PDF output version
  -pdfaid:<part>,<conformance> --> PDF/A identifier
  -pdfuaid:<part>              --> PDF/UA identifier
  -olang:<language>            --> Output language, such as en-US, for PDF/UA and PDF/A-1a output
  -pesf:zulschema.xmp          --> PDF/A extension schema definition file
  -atts:<attachments list>     --> List of attachments in JSON format, for PDF output: [{"filename":"a.xml","desc":"Data","relation":"data","mime":"text/xml"}]
  -pgmd:<page mode>            --> Page mode, possible values are UseNone (default) OR UseOutlines OR UseThumbs OR UseAttachments
  -sign                        --> Sign PDF output
  -spwd:<Encrypted password>   --> Encrypted password, to decrypt the PKCS#12 Certificate file
  -scf:<PKCS#12 File>          --> Filename of PKCS#12 Certificate File
  -sName:<Name>                --> Name of the person or authority signing the document
  -sReason:<Reason>            --> Reason for signing the document
  -sLoc:<location>             --> Location, where the document is signed
  -epwd:<Plain Password>       --> Print Encrypted password
  -pk:<key>[,<key>...]         --> Switch list
  -pkp:<parameters>            --> Switch list parameters
  -sdk:checkin|checkout|zul|t2p --> SDK front-end mode
  -mos                         --> Memory output stream
  -fa                          --> Font anti-aliasing
  -fm                          --> Accepted for font-metric files, without effect
  -woxnop                      --> WOXNOP mode
  -devtest[:level]             --> Development test mode
  -h or -?                     --> Display that help
  -v                           --> Display version
  -vall                        --> Display version product and its sub components

)usage";

}  // namespace

void woxOptionsParser::usage() const {
    printConsole("\nRunning %s\n", ini_.getSkarvelVersion());
    printConsole("%s\n%s\n\n", kProductNotice, kProductSupport);
    printConsole("\nUsage : %s [Options] AFP-File", programName_);
    printConsole("\n  Options:%s", kOptionLines);
}
