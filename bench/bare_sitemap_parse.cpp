// lodestar-bench-bare-sitemap FILE...: the yardstick of the sitemap import benchmark, one bare streaming
// parse of each file (gzip too) with libxml2's reader, counting the loc elements; nothing is kept.
#include <libxml/xmlreader.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    long locs = 0;
    for (int i = 1; i < argc; ++i) {
        xmlTextReaderPtr reader = xmlReaderForFile(argv[i], nullptr, XML_PARSE_NONET);
        if (!reader) {
            std::fprintf(stderr, "cannot open %s\n", argv[i]);
            return 1;
        }
        int status;
        while ((status = xmlTextReaderRead(reader)) == 1)
            if (xmlTextReaderNodeType(reader) == XML_READER_TYPE_ELEMENT &&
                std::strcmp(reinterpret_cast<const char*>(xmlTextReaderConstLocalName(reader)), "loc") == 0)
                ++locs;
        xmlFreeTextReader(reader);
        if (status != 0) {
            std::fprintf(stderr, "%s is not well-formed\n", argv[i]);
            return 1;
        }
    }
    std::printf("%ld\n", locs);
    return 0;
}
