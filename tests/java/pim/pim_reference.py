#!/usr/bin/env python3
"""vCard, vCalendar and repeat rules of the runtime against outside references.

    pim_reference.py export|import|rrule HOME RUNTIME...

RUNTIME runs pim.Tool in the instance directory HOME (TZ pinned to UTC by the caller).
export: the runtime writes sample items as vCard 2.1, 3.0 and vCalendar 1.0 files; python3-
vobject reads them and must find the values the runtime printed. Our writer puts a blank
after every ':' (as the format of this system has it), which vobject keeps as the first
character of each value and of the component names: one leading blank is dropped before
comparing.
import: vobject writes vCards, which the runtime reads; together with hand-written phone-style
vCard 2.1 and vCalendar 1.0 texts (quoted-printable with a charset, folds, repeat rules) the
values must be the ones vobject finds in the same texts, also with LF-only line ends, a
CATEGORIES line in a 2.1 card and an RRULE that does not read. vobject writes iCalendar 2.0 only,
which this system's reader refuses by design ("Internal error").
rrule: the dates of a table of repeat rules against python-dateutil's rrule, where the two
agree in meaning: daily, weekly by weekday, monthly by day of the month, yearly by month and
day, with intervals counted from the start (weeks from Monday) and a count or a window."""
import base64
import datetime
import os
import shutil
import subprocess
import sys

import vobject
from dateutil import rrule, tz

UTC = tz.tzutc()
FAILURES = []
CHECKED = []


def check(what, expected, actual):
    CHECKED.append(what)
    if expected != actual:
        FAILURES.append("%s: expected %r, got %r" % (what, expected, actual))


def run_tool(home, runtime, args):
    env = dict(os.environ, BREVANIC_HOME=home, BREVANIC_TEST_EXIT="1", TZ="UTC")
    env.pop("DISPLAY", None)
    done = subprocess.run(runtime + args, env=env, stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT, text=True, errors="replace", timeout=600)
    lines = [line[6:] if line.startswith("[JAVA]") else line for line in done.stdout.splitlines()]
    if done.returncode != 0 or "done" not in lines:
        sys.exit("pim.Tool %s failed (%d):\n%s" % (" ".join(args), done.returncode,
                                                   "\n".join(lines[-30:])))
    return lines


def items_of(lines):
    """The printed items: a list of (kind, {field: [(attributes, value)]}, rule)."""
    items = []
    for line in lines:
        if line.startswith("item "):
            items.append([line[5:], {}, None])
        elif line.startswith("rule "):
            items[-1][2] = dict(word.split("=") for word in line[5:].split())
        elif items and line[:1].isdigit():
            field, _, attributes, value = (line.split(" ", 3) + [""])[:4]
            items[-1][1].setdefault(int(field), []).append((int(attributes), value))
    return items


def unescape(value):
    return value.replace("\\r", "\r").replace("\\n", "\n").replace("\\\\", "\\")


def shown(text):
    """A text as pim.Tool prints it (a list, as vobject reads a 3.0 part with a bare ',',
    joined by ',')."""
    if isinstance(text, list):
        text = ",".join(text)
    return text.replace("\\", "\\\\").replace("\r", "\\r").replace("\n", "\\n")


def stamp(value):
    if isinstance(value, datetime.datetime):
        if value.tzinfo is None:
            value = value.replace(tzinfo=UTC)
        return value.astimezone(UTC).strftime("%Y%m%dT%H%M%SZ")
    if isinstance(value, datetime.date):
        return value.strftime("%Y%m%dT000000Z")
    text = value.strip()
    if len(text) == 8:
        return text + "T000000Z"
    if len(text) == 10:
        return text.replace("-", "") + "T000000Z"
    return text if text.endswith("Z") else text + "Z"


TEL_WORDS = {"HOME": 8, "WORK": 512, "PREF": 128, "FAX": 4, "CELL": 16, "PAGER": 64,
             "CAR": 2, "MSG": 256, "X-VORX-OTHER": 32, "X-VORX-ASST": 1}


def words_of(prop, allowed):
    words = list(prop.singletonparams) + [w for v in prop.params.get("TYPE", []) for w in
                                          v.split(",")]
    bits = 0
    for word in words:
        bits |= allowed.get(word.strip().upper(), 0)
    return bits


def card_values(card):
    """What this system's contact list keeps of a vobject vCard: {field: [(attrs, value)]}.
    vobject gives our exports no behaviour (their "BEGIN: VCARD" names a " VCARD"), so the
    text values of a 3.0 export are taken through vobject's own 3.0 decoding here."""
    values = {}
    version = [p.value.strip() for p in card.getChildren() if p.name.upper() == "VERSION"]
    for prop in card.getChildren():
        name = prop.name.strip().upper()
        raw = prop.value
        if isinstance(raw, str):
            raw = raw[1:] if raw.startswith(" ") else raw
            if prop.behavior is None and version == ["3.0"]:
                if name == "ORG":
                    raw = vobject.vcard.splitFields(raw)
                elif name in ("FN", "NOTE", "TITLE", "EMAIL"):
                    raw = vobject.icalendar.stringToTextValues(raw)[0]
        if name == "N":
            parts = vobject.vcard.splitFields(raw) if isinstance(raw, str) else [
                raw.family, raw.given, raw.additional, raw.prefix, raw.suffix]
            parts = [shown(p) for p in (parts + ["-"] * 5)[:5]]
            values.setdefault(106, []).append((0, "|".join(parts)))
        elif name == "FN":
            values.setdefault(105, []).append((0, shown(raw)))
        elif name == "TEL":
            values.setdefault(115, []).append((words_of(prop, TEL_WORDS), shown(raw)))
        elif name == "EMAIL":
            bits = words_of(prop, {"HOME": 8, "WORK": 512, "PREF": 128})
            values.setdefault(103, []).append((bits, shown(raw)))
        elif name == "ADR":
            if isinstance(raw, str):
                parts = (vobject.vcard.splitFields(raw) + [""] * 7)[:7]
            else:
                parts = [raw.box, raw.extended, raw.street, raw.city, raw.region, raw.code,
                         raw.country]
            parts = ["-", "-"] + [shown(p) if p else "" for p in parts[2:]]
            bits = words_of(prop, {"HOME": 8, "WORK": 512, "X-VORX-OTHER": 32})
            values.setdefault(100, []).append((bits, "|".join(parts)))
        elif name in ("ORG", "TITLE", "URL", "NOTE"):
            field = {"ORG": 109, "TITLE": 116, "URL": 118, "NOTE": 108}[name]
            text = raw if isinstance(raw, str) else ";".join(raw)
            values.setdefault(field, []).append((0, shown(text)))
        elif name == "BDAY":
            values.setdefault(101, []).append((0, stamp(raw)))
        elif name == "PHOTO":
            text = raw if isinstance(raw, str) else base64.b64encode(raw).decode()
            values.setdefault(110, []).append((0, text.strip()))
    return values


def export(home, runtime):
    os.makedirs(os.path.join(home, "root", "out"), exist_ok=True)
    printed = items_of(run_tool(home, runtime, ["export", "/out/"]))
    contact, event, todo, texts30, texts_event = printed
    for name in ("card21.vcf", "card30.vcf"):
        with open(os.path.join(home, "root", "out", name), newline="") as f:
            text = f.read()
        cards = list(vobject.readComponents(text))
        check(name + " cards", 1, len(cards))
        expected = {f: v for f, v in contact[1].items() if f in (100, 101, 103, 105, 106, 108,
                                                                 109, 110, 115, 116, 118)}
        check(name + " values", expected, card_values(cards[0]))
    for name, item in (("event.vcs", event), ("todo.vcs", todo)):
        with open(os.path.join(home, "root", "out", name), newline="") as f:
            calendar = next(vobject.readComponents(f.read()))
        entry = [c for c in calendar.getChildren() if c.name.strip() in ("VEVENT", "VTODO")][0]
        got = {}
        for prop in entry.getChildren():
            got[prop.name.strip().upper()] = prop.value[1:] if prop.value.startswith(" ") \
                else prop.value
        fields = item[1]
        if name == "event.vcs":
            start = datetime.datetime.strptime(fields[106][0][1], "%Y%m%dT%H%M%SZ")
            alarm = datetime.datetime.strptime(got["DALARM"], "%Y%m%dT%H%M%SZ")
            check("event summary", fields[107][0][1], got["SUMMARY"])
            check("event location", fields[103][0][1], got["LOCATION"])
            check("event note", fields[104][0][1], got["DESCRIPTION"])
            check("event start", fields[106][0][1], got["DTSTART"])
            check("event end", fields[102][0][1], got["DTEND"])
            check("alarm seconds", int(fields[100][0][1]), int((start - alarm).total_seconds()))
            check("class", "PRIVATE", got["CLASS"])
            check("rule", "W1 MO WE #6", got["RRULE"])
        else:
            check("to-do summary", fields[107][0][1], got["SUMMARY"])
            check("to-do due", fields[103][0][1], got["DUE"])
            check("to-do priority", fields[105][0][1], got["PRIORITY"])
            check("to-do status", "COMPLETED", got["STATUS"])
            check("to-do completed", fields[102][0][1], got["COMPLETED"])
    awkward_export(home, texts30, texts_event)


def awkward_export(home, contact, event):
    """Texts with ',', ';', '\\' and line breaks: a vCard 3.0 with its escapes, and a
    vCalendar 1.0 whose values hold ';', line breaks and blanks at their ends (vobject reads
    vCalendar 1.0 by iCalendar 2.0's escapes, so a ',' or '\\' there is not compared)."""
    with open(os.path.join(home, "root", "out", "texts30.vcf"), newline="") as f:
        cards = list(vobject.readComponents(f.read()))
    expected = {f: v for f, v in contact[1].items() if f in (100, 103, 105, 106, 108, 109, 116)}
    check("3.0 texts: fields", 7, len(expected))
    check("3.0 texts", expected, card_values(cards[0]))
    with open(os.path.join(home, "root", "out", "texts.vcs"), newline="") as f:
        calendar = next(vobject.readComponents(f.read()))
    entry = [c for c in calendar.getChildren() if c.name.strip() == "VEVENT"][0]
    got = {prop.name.strip().upper(): prop.value[1:] for prop in entry.getChildren()}
    # pim.Tool prints a character outside the BMP as "??": the texts are pim.Tool's.
    texts = {"SUMMARY": "Plan; review \U0001F600 ", "LOCATION": " Room 4; east",
             "DESCRIPTION": "l1\r\nl2;x\nl3"}
    check("event texts printed", [texts["LOCATION"], texts["DESCRIPTION"]],
          [unescape(event[1][103][0][1]), unescape(event[1][104][0][1])])
    for name, text in texts.items():
        check("event texts " + name, text, got.get(name))


PHONE_CARD = ("BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=UTF-8:M\u00fcller;J\u00fcrgen;;;\r\n"
              "FN:J\u00fcrgen M\u00fcller\r\n"
              "NOTE;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:Gr=C3=BC=C3=9Fe aus=0D=0ABerlin\r\n"
              "TEL;CELL:+49 30 1234\r\nTEL;WORK;FAX:030/5678\r\n"
              "EMAIL;INTERNET;PREF:j@example.de\r\nEND:VCARD\r\n")
PHONE_CALENDAR = ("BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\nSUMMARY:Standup\r\n"
                  "LOCATION:Room 4; east\r\nDESCRIPTION;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:"
                  "Bring=0D=0Anotes; pens=20\r\n"
                  "DTSTART:20240115T090000Z\r\nDTEND:20240115T091500Z\r\n"
                  "RRULE:D1 #10\r\nEND:VEVENT\r\nBEGIN:VTODO\r\nSUMMARY:Milk\r\n"
                  "DUE:20240116T170000Z\r\nPRIORITY:2\r\nSTATUS:COMPLETED\r\nEND:VTODO\r\n"
                  "END:VCALENDAR\r\n")


def made_cards():
    cards = []
    card = vobject.vCard()
    card.add("n").value = vobject.vcard.Name(family="Smith", given="Anna", additional="B",
                                             prefix="Ms", suffix="PhD; MBA, Hon")
    card.add("fn").value = "Ms Anna B Smith PhD"
    tel = card.add("tel")
    tel.value = "+44 20 7946 0000"
    tel.type_param = "WORK"
    tel = card.add("tel")
    tel.value = "+44 7700 900000"
    tel.type_paramlist = ["CELL", "PREF"]
    email = card.add("email")
    email.value = "anna@example.co.uk"
    email.type_param = "HOME"
    adr = card.add("adr")
    adr.value = vobject.vcard.Address(street="10 Downing St; rear, 2", city="London", region="",
                                      code="SW1A 2AA", country="UK")
    adr.type_param = "HOME"
    card.add("org").value = ["Example Ltd"]
    card.add("title").value = "Director"
    card.add("url").value = "http://example.co.uk/"
    card.add("note").value = "A long note " * 12 + "that vobject folds over several lines"
    card.add("bday").value = "1975-06-30"
    photo = card.add("photo")
    photo.value = bytes(range(40))
    photo.encoding_param = "b"
    cards.append(card.serialize())
    card = vobject.vCard()
    card.add("n").value = vobject.vcard.Name(family="Lee", given="Kim")
    card.add("fn").value = "Kim Lee"
    tel = card.add("tel")
    tel.value = "555 0100"
    tel.type_param = "HOME"
    cards.append(card.serialize())
    card = vobject.vCard()
    card.add("n").value = vobject.vcard.Name(family="O'Brien; Sr", given="Ann, Marie",
                                             additional="a\\b", suffix="III\nx")
    card.add("fn").value = "Ann, O'Brien \\ x"
    email = card.add("email")
    email.value = "a,b;c@example.org"
    email.type_param = "WORK"
    adr = card.add("adr")
    adr.value = vobject.vcard.Address(street="1 Main, rear\n2", city="Town; east", code="\\9")
    card.add("org").value = ["Org; x", "Unit, y"]
    card.add("title").value = "VP, Sales"
    card.add("note").value = "a, b; c\\d\nline 2, \\n"
    tel = card.add("tel")
    tel.value = "+1 555 0100,,12;ext=4"
    tel.type_param = "WORK"
    card.add("url").value = "http://x/a,b;c"
    cards.append(card.serialize())
    return cards


def import_(home, runtime):
    cards = made_cards()
    calendar = vobject.iCalendar()
    event = calendar.add("vevent")
    event.add("summary").value = "iCalendar"
    event.add("dtstart").value = datetime.datetime(2024, 1, 15, 10, 0, tzinfo=UTC)
    texts = {"cards.vcf": "".join(cards) + PHONE_CARD, "phone.vcs": PHONE_CALENDAR,
             "ical.ics": calendar.serialize()}
    for name, text in texts.items():
        with open(os.path.join(home, "root", name), "w", newline="", encoding="utf-8") as f:
            f.write(text)
    lines = run_tool(home, runtime, ["import", "/cards.vcf"])
    got = items_of(lines)
    expected = [card_values(c) for c in vobject.readComponents(texts["cards.vcf"])]
    check("cards read", len(expected), len(got))
    for i, (item, values) in enumerate(zip(got, expected)):
        mine = {f: [(a, v) for a, v in vs] for f, vs in item[1].items()}
        check("card %d" % i, values, mine)
    lines = run_tool(home, runtime, ["import", "/phone.vcs"])
    got = items_of(lines)
    reference = next(vobject.readComponents(PHONE_CALENDAR))
    vevent = [c for c in reference.getChildren() if c.name == "VEVENT"][0]
    vtodo = [c for c in reference.getChildren() if c.name == "VTODO"][0]
    check("calendar items", ["event", "todo"], [item[0] for item in got])
    check("event summary", vevent.summary.value, got[0][1][107][0][1])
    check("event start", stamp(vevent.dtstart.value), got[0][1][106][0][1])
    check("event end", stamp(vevent.dtend.value), got[0][1][102][0][1])
    check("event location", vevent.location.value, got[0][1][103][0][1])
    check("event note", vevent.description.value, unescape(got[0][1][104][0][1]))
    check("daily rule", {"0": "16", "32": "10", "128": "1"}, got[0][2])
    check("to-do due", stamp(vtodo.due.value), got[1][1][103][0][1])
    check("to-do status", [(0, "true")], got[1][1][101])
    lines = run_tool(home, runtime, ["import", "/ical.ics"])
    check("iCalendar 2.0 refused", True, "refused Internal error" in lines)
    oddities(home, runtime, texts["cards.vcf"])


def oddities(home, runtime, cards):
    """Texts from other programs: LF-only line ends, a version 2.1 card with a CATEGORIES
    line (a 3.0 property, which this card skips) and an event whose RRULE does not read (the
    event comes without a rule). Each reads as vobject reads it."""
    tagged = PHONE_CARD.replace("FN:", "CATEGORIES:Friends\r\nFN:")
    texts = {"lf.vcf": (cards + tagged).replace("\r\n", "\n"),
             "badrule.vcs": PHONE_CALENDAR.replace("RRULE:D1 #10", "RRULE:Q9 every day")}
    for name, text in texts.items():
        with open(os.path.join(home, "root", name), "w", newline="", encoding="utf-8") as f:
            f.write(text)
    got = items_of(run_tool(home, runtime, ["import", "/lf.vcf"]))
    expected = [card_values(c) for c in vobject.readComponents(texts["lf.vcf"])]
    check("LF-only cards read", len(expected), len(got))
    for i, (item, values) in enumerate(zip(got, expected)):
        check("LF-only card %d" % i, values, dict(item[1]))
    got = items_of(run_tool(home, runtime, ["import", "/badrule.vcs"]))
    reference = next(vobject.readComponents(texts["badrule.vcs"]))
    vevent = [c for c in reference.getChildren() if c.name == "VEVENT"][0]
    check("unreadable rule: items", ["event", "todo"], [item[0] for item in got])
    check("unreadable rule: summary", vevent.summary.value, got[0][1][107][0][1])
    check("unreadable rule: no rule", None, got[0][2])


WEEKDAYS = [0x8000, 0x4000, 0x2000, 0x1000, 0x800, 0x400, 0x10000]  # Monday .. Sunday
RULES = [
    # frequency, interval, count, days (Monday first), day of month, months, start, window end
    ("DAILY", 1, 5, [], 0, [], datetime.datetime(2024, 2, 26, 9, 30), 40),
    ("DAILY", 3, 0, [], 0, [], datetime.datetime(2024, 2, 26, 9, 30), 40),
    ("WEEKLY", 1, 0, [0, 2, 4], 0, [], datetime.datetime(2024, 1, 1, 8), 30),
    ("WEEKLY", 2, 0, [1, 3], 0, [], datetime.datetime(2024, 1, 25, 8), 90),
    ("WEEKLY", 3, 7, [], 0, [], datetime.datetime(2023, 12, 28, 18), 400),
    ("MONTHLY", 1, 0, [], 31, [], datetime.datetime(2024, 1, 31, 12), 400),
    ("MONTHLY", 2, 0, [], 15, [], datetime.datetime(2024, 2, 15, 12), 400),
    ("MONTHLY", 4, 5, [], 0, [], datetime.datetime(2024, 3, 10, 7), 800),
    ("YEARLY", 1, 0, [], 29, [2], datetime.datetime(2024, 2, 29, 0), 3000),
    ("YEARLY", 2, 0, [], 1, [3, 9], datetime.datetime(2024, 3, 1, 6), 2000),
    ("YEARLY", 1, 4, [], 0, [], datetime.datetime(2023, 7, 4, 20), 3000),
]


def rrule_dates(home, runtime):
    table = []
    expected = []
    for freq, interval, count, days, dom, months, start, span in RULES:
        start = start.replace(tzinfo=UTC)
        end = start + datetime.timedelta(days=span)
        kwargs = dict(dtstart=start, interval=interval, until=end, wkst=rrule.MO)
        if count:
            kwargs["count"] = count
        if days:
            kwargs["byweekday"] = [rrule.weekdays[d] for d in days]
        if dom:
            kwargs["bymonthday"] = dom
        if months:
            kwargs["bymonth"] = months
        expected.append([d.strftime("%Y%m%dT%H%M%SZ") for d in
                         rrule.rrule(getattr(rrule, freq), **kwargs)])
        frequency = {"DAILY": 16, "WEEKLY": 17, "MONTHLY": 18, "YEARLY": 19}[freq]
        day_bits = sum(WEEKDAYS[d] for d in days)
        month_bits = sum(0x20000 << (m - 1) for m in months)
        ms = int(start.timestamp() * 1000)
        table.append("%d %d %d %d %d %d %d %d %d" % (
            frequency, interval, count, day_bits, dom, month_bits, ms, ms,
            int(end.timestamp() * 1000)))
    with open(os.path.join(home, "root", "rules.txt"), "w") as f:
        f.write("\n".join(table) + "\n")
    got = {}
    current = None
    for line in run_tool(home, runtime, ["dates", "/rules.txt"]):
        if line.startswith("rule "):
            current = int(line[5:])
            got[current] = []
        elif current is not None and line.endswith("Z"):
            got[current].append(line)
    for i, rule in enumerate(RULES):
        check("rule %d %s interval %d" % (i, rule[0], rule[1]), expected[i], got.get(i))


def main():
    mode, home, runtime = sys.argv[1], sys.argv[2], sys.argv[3:]
    shutil.rmtree(home, ignore_errors=True)
    os.makedirs(os.path.join(home, "root"))
    {"export": export, "import": import_, "rrule": rrule_dates}[mode](home, runtime)
    for failure in FAILURES:
        print("FAIL " + failure)
    print("%s: %d checks, %d failed" % (mode, len(CHECKED), len(FAILURES)))
    sys.exit(1 if FAILURES else 0)


if __name__ == "__main__":
    main()
