// A converter library without the converter's entry, for the documents'
// tests: it loads, and MDFConvert is not there.
extern "C" __attribute__((visibility("default"))) int NotTheConverter(const char*, const char*) { return 0; }
