/* The least work a command can do, in plain C, as a yardstick for the whole-process figures:
 *   least_work open BOOK        read every record in blocks of about 64 KiB and unscramble it
 *   least_work export BOOK OUT  the same, writing the exchange text through a synced temporary file
 *   least_work dump BOOK        the same, writing the JSON lines of the tool's dump to stdout
 *   least_work read FILE        read a file in blocks of 64 KiB and find its line ends
 * Every contact is taken, trashed ones too (the tool's --trash show). No check beyond what
 * keeps the program from reading outside a record. */
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

enum { RecordSize = 450, BlockRecords = 146, OutSize = 1 << 16 };

/* Offset and capacity of the eight counted strings, in the order on disk. */
enum { Surname, FirstName, Phone, Fax, Mobile, Mail, Captions, Values, Fields };
static const int FieldAt[Fields] = { 1, 14, 27, 43, 59, 72, 113, 194 };
static const int FieldCap[Fields] = { 12, 12, 15, 15, 12, 40, 80, 255 };

static char out[OutSize];
static size_t outUsed;
static int outFd = 1;

static void fail(const char* what)
{
    perror(what);
    exit(1);
}

static void flush_out(void)
{
    size_t done = 0;
    while (done < outUsed) {
        const ssize_t put = write(outFd, out + done, outUsed - done);
        if (put < 0)
            fail("write");
        done += (size_t)put;
    }
    outUsed = 0;
}

static void put(const char* bytes, size_t n)
{
    if (outUsed + n > OutSize)
        flush_out();
    memcpy(out + outUsed, bytes, n);
    outUsed += n;
}

static void put_str(const char* s)
{
    put(s, strlen(s));
}

static void put_int(int value)
{
    char text[16];
    put(text, (size_t)snprintf(text, sizeof text, "%d", value));
}

/* The text of field f of record r, unscrambled in place. */
static const char* field(unsigned char* r, int f, size_t* length)
{
    unsigned char* s = r + FieldAt[f];
    if (s[0] > FieldCap[f]) {
        fprintf(stderr, "damaged record\n");
        exit(1);
    }
    for (int i = 1; i <= s[0]; ++i)
        s[i] ^= (unsigned char)i;
    *length = s[0];
    return (const char*)s + 1;
}

typedef void (*RecordFn)(unsigned char* record, unsigned n);

static void each_record(const char* book, RecordFn fn)
{
    static unsigned char block[BlockRecords * RecordSize];
    const int fd = open(book, O_RDONLY);
    if (fd < 0)
        fail(book);
    unsigned n = 0;
    for (;;) {
        size_t got = 0;
        while (got < sizeof block) {
            const ssize_t r = read(fd, block + got, sizeof block - got);
            if (r < 0)
                fail("read");
            if (r == 0)
                break;
            got += (size_t)r;
        }
        for (size_t at = 0; at + RecordSize <= got; at += RecordSize)
            fn(block + at, n++);
        if (got < sizeof block)
            break;
    }
    close(fd);
}

/* Kept, so that the compiler cannot leave the work out. */
static unsigned checksum;
volatile unsigned sink;

static void open_record(unsigned char* r, unsigned n)
{
    (void)n;
    for (int f = 0; f < Fields; ++f) {
        size_t length;
        const char* text = field(r, f, &length);
        checksum += length ? (unsigned char)text[0] : 0;
    }
}

/* The header's group names 0 to 6, each padded to 12. */
static char groups[7][12];

static void take_groups(unsigned char* header)
{
    static const int from[4] = { FirstName, Phone, Mobile, Fax };
    memset(groups, ' ', sizeof groups);
    for (int g = 0; g < 4; ++g) {
        size_t length;
        const char* text = field(header, from[g], &length);
        memcpy(groups[g], text, length);
    }
    size_t length;
    const char* mail = field(header, Mail, &length);
    for (int g = 0; g < 3; ++g) {
        const size_t at = (size_t)g * 12;
        if (at < length)
            memcpy(groups[4 + g], mail + at, length - at < 12 ? length - at : 12);
    }
}

static void export_record(unsigned char* r, unsigned n)
{
    static const int order[6] = { Surname, FirstName, Phone, Mobile, Fax, Mail };
    if (n == 0) {
        take_groups(r);
        put_str("#:");
        for (int g = 0; g < 7; ++g) {
            put(groups[g], 12);
            put_str("#");
        }
        put_str("\r\n");
        return;
    }
    put_int((signed char)r[0]);
    put_str(":");
    for (int i = 0; i < 6; ++i) {
        size_t length;
        const char* text = field(r, order[i], &length);
        put(text, length);
        put_str("|");
    }
    for (int f = Captions; f <= Values; ++f) {
        size_t length;
        const char* text = field(r, f, &length);
        put(text, length);
    }
    put_str("\r\n");
}

/* Windows-1252 0x80 to 0x9F; 0 where undefined, kept as the C1 control of that number. */
static const unsigned short High[32] = {
    0x20AC,
    0,
    0x201A,
    0x0192,
    0x201E,
    0x2026,
    0x2020,
    0x2021,
    0x02C6,
    0x2030,
    0x0160,
    0x2039,
    0x0152,
    0,
    0x017D,
    0,
    0,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014,
    0x02DC,
    0x2122,
    0x0161,
    0x203A,
    0x0153,
    0,
    0x017E,
    0x0178,
};

static void put_json_text(const char* text, size_t length)
{
    char buffer[6 * 256 + 2];
    size_t n = 0;
    buffer[n++] = '"';
    for (size_t i = 0; i < length; ++i) {
        const unsigned char b = (unsigned char)text[i];
        unsigned c = b >= 0x80 && b < 0xA0 && High[b - 0x80] ? High[b - 0x80] : b;
        if (c == '"' || c == '\\') {
            buffer[n++] = '\\';
            buffer[n++] = (char)c;
        } else if (c < 0x20) {
            static const char named[] = "\b\f\n\r\t", letter[] = "bfnrt";
            const char* k = c ? strchr(named, (int)c) : NULL;
            n += k ? (size_t)sprintf(buffer + n, "\\%c", letter[k - named])
                   : (size_t)sprintf(buffer + n, "\\u%04x", c);
        } else if (c < 0x80) {
            buffer[n++] = (char)c;
        } else if (c < 0x800) {
            buffer[n++] = (char)(0xC0 | (c >> 6));
            buffer[n++] = (char)(0x80 | (c & 0x3F));
        } else {
            buffer[n++] = (char)(0xE0 | (c >> 12));
            buffer[n++] = (char)(0x80 | ((c >> 6) & 0x3F));
            buffer[n++] = (char)(0x80 | (c & 0x3F));
        }
    }
    buffer[n++] = '"';
    put(buffer, n);
}

/* Six items of packed, each up to its "|"; with no "|" left an item is empty. */
static void put_json_items(const char* packed, size_t length)
{
    put_str("[");
    for (int i = 0; i < 6; ++i) {
        const char* bar = memchr(packed, '|', length);
        const size_t item = bar ? (size_t)(bar - packed) : 0;
        put_json_text(packed, item);
        if (bar) {
            length -= item + 1;
            packed = bar + 1;
        }
        put_str(i < 5 ? "," : "]");
    }
}

static void dump_header(unsigned char* r, unsigned count)
{
    size_t length;
    field(r, Surname, &length);
    take_groups(r);
    put_str("{\"groups\":[");
    for (int g = 0; g < 7; ++g) {
        put_json_text(groups[g], 12);
        put_str(",");
    }
    put_str("\"Cestino\"],\"protected\":");
    put_str(length ? "true" : "false");
    put_str(",\"next\":");
    put_int((int)count);
    put_str("}\n");
}

static unsigned bookRecords;

static void dump_record(unsigned char* r, unsigned n)
{
    static const char* names[6] = { "surname", "name", "phone", "mobile", "fax", "mail" };
    static const int order[6] = { Surname, FirstName, Phone, Mobile, Fax, Mail };
    if (n == 0) {
        dump_header(r, bookRecords);
        return;
    }
    put_str("{\"record\":");
    put_int((int)n);
    put_str(",\"group\":");
    put_int((signed char)r[0]);
    for (int i = 0; i < 6; ++i) {
        size_t length;
        const char* text = field(r, order[i], &length);
        put_str(",\"");
        put_str(names[i]);
        put_str("\":");
        put_json_text(text, length);
    }
    size_t captionLength, valueLength;
    const char* captions = field(r, Captions, &captionLength);
    const char* values = field(r, Values, &valueLength);
    char closed[82];
    memcpy(closed, captions, captionLength);
    closed[captionLength] = '|';
    put_str(",\"captions\":");
    put_json_items(closed, captionLength + 1);
    put_str(",\"values\":");
    put_json_items(values, valueLength);
    put_str("}\n");
}

static void read_file(const char* name)
{
    const int fd = open(name, O_RDONLY);
    if (fd < 0)
        fail(name);
    ssize_t got;
    while ((got = read(fd, out, OutSize)) > 0) {
        /* Each line end found, as a reader of lines must, the fastest way the C library has. */
        for (const char* p = out; (p = memchr(p, '\n', (size_t)(out + got - p))) != NULL; ++p)
            ++checksum;
    }
    if (got < 0)
        fail("read");
    close(fd);
}

static void export_book(const char* book, const char* name)
{
    char temp[4096];
    snprintf(temp, sizeof temp, "%s.least-XXXXXX", name);
    outFd = mkstemp(temp);
    if (outFd < 0)
        fail(temp);
    each_record(book, export_record);
    flush_out();
    if (fsync(outFd) != 0 || close(outFd) != 0 || rename(temp, name) != 0)
        fail(name);
}

int main(int argc, char** argv)
{
    const char* command = argc > 2 ? argv[1] : "";
    if (strcmp(command, "open") == 0 && argc == 3) {
        each_record(argv[2], open_record);
        sink = checksum;
        return 0;
    }
    if (strcmp(command, "export") == 0 && argc == 4) {
        export_book(argv[2], argv[3]);
        return 0;
    }
    if (strcmp(command, "dump") == 0 && argc == 3) {
        const int fd = open(argv[2], O_RDONLY);
        const off_t size = fd < 0 ? -1 : lseek(fd, 0, SEEK_END);
        if (size < 0)
            fail(argv[2]);
        close(fd);
        bookRecords = (unsigned)(size / RecordSize);
        each_record(argv[2], dump_record);
        flush_out();
        return 0;
    }
    if (strcmp(command, "read") == 0 && argc == 3) {
        read_file(argv[2]);
        sink = checksum;
        return 0;
    }
    fprintf(stderr, "usage: least_work open|dump BOOK, export BOOK OUT, read FILE\n");
    return 2;
}
