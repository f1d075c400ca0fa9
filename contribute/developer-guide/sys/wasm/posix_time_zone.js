// Local time for the Node runner as glibc gives it: a TZ of the POSIX form
// ("<+14>-14", "EST5EDT", "CET-1CEST,M3.5.0,M10.5.0/3") is read here, since
// Node takes only zone names (it would show such a TZ as UTC); a zone name,
// or no TZ, is left to Node, which reads the same zone files as glibc.
mergeInto(LibraryManager.library, {
  // {std, dst, start, end} offsets east of UTC in seconds and the rules, or
  // null when `text` is not of the POSIX form.
  $quelmParsePosixZone: function (text) {
    var at = 0;
    function name() {
      var m = /^(<[^>]*>|[A-Za-z]{3,})/.exec(text.slice(at));
      if (!m) return null;
      at += m[0].length;
      return m[0];
    }
    // [+-]hh[:mm[:ss]] in seconds.
    function clock() {
      var m = /^([+-]?)(\d{1,3})(?::(\d{1,2}))?(?::(\d{1,2}))?/.exec(text.slice(at));
      if (!m) return null;
      at += m[0].length;
      var s = +m[2] * 3600 + (+m[3] || 0) * 60 + (+m[4] || 0);
      return m[1] === "-" ? -s : s;
    }
    function rule() {
      var m = /^,(?:J(\d{1,3})|(\d{1,3})|M(\d{1,2})\.(\d)\.(\d))/.exec(text.slice(at));
      if (!m) return null;
      at += m[0].length;
      var r = m[1] ? {julian: +m[1]} : m[2] ? {day: +m[2]} : {month: +m[3], week: +m[4], weekday: +m[5]};
      r.time = 7200;
      if (text[at] === "/") {
        ++at;
        r.time = clock();
        if (r.time === null) return null;
      }
      return r;
    }
    if (name() === null) return null;
    var std = clock();
    if (std === null) return null;
    var zone = {std: -std, dst: null};
    if (at === text.length) return zone;
    if (name() === null) return null;
    zone.dst = zone.std + 3600;
    if (at < text.length && text[at] !== ",") {
      var dst = clock();
      if (dst === null) return null;
      zone.dst = -dst;
    }
    if (at === text.length) {
      // glibc's rules when none are given: the United States' since 2007.
      zone.start = {month: 3, week: 2, weekday: 0, time: 7200};
      zone.end = {month: 11, week: 1, weekday: 0, time: 7200};
      return zone;
    }
    zone.start = rule();
    zone.end = rule();
    return zone.start && zone.end && at === text.length ? zone : null;
  },

  // The instant (seconds since the epoch) a rule takes effect in `year`,
  // for a clock `offset` seconds east of UTC.
  $quelmRuleInstant: function (rule, year, offset) {
    var leap = year % 4 === 0 && (year % 100 !== 0 || year % 400 === 0);
    var day;
    if (rule.julian !== undefined) {
      day = rule.julian - 1 + (leap && rule.julian >= 60 ? 1 : 0);
    } else if (rule.day !== undefined) {
      day = rule.day;
    } else {
      var first = Date.UTC(year, rule.month - 1, 1) / 86400000;
      var firstWeekday = new Date(first * 86400000).getUTCDay();
      var mday = 1 + (rule.weekday - firstWeekday + 7) % 7 + (rule.week - 1) * 7;
      var days = new Date(Date.UTC(year, rule.month, 0)).getUTCDate();
      while (mday > days) mday -= 7;
      day = first - Date.UTC(year, 0, 1) / 86400000 + mday - 1;
    }
    return Date.UTC(year, 0, 1) / 1000 + day * 86400 + rule.time - offset;
  },

  // {gmtoff, dst} of the zone at `seconds`.
  $quelmZoneOffset__deps: ['$quelmRuleInstant'],
  $quelmZoneOffset: function (zone, seconds) {
    if (zone.dst === null) return {gmtoff: zone.std, dst: 0};
    var year = new Date((seconds + zone.std) * 1000).getUTCFullYear();
    var start = quelmRuleInstant(zone.start, year, zone.std);
    var end = quelmRuleInstant(zone.end, year, zone.dst);
    var summer = start < end ? seconds >= start && seconds < end : !(seconds >= end && seconds < start);
    return summer ? {gmtoff: zone.dst, dst: 1} : {gmtoff: zone.std, dst: 0};
  },

  _localtime_js__deps: ['$quelmParsePosixZone', '$quelmZoneOffset'],
  _localtime_js: function (time, tmPtr) {
    var seconds = {{{ makeGetValue('time', 0, 'i32') }}};
    var tz = typeof process === "object" && process.env ? process.env.TZ : undefined;
    var zone = tz ? quelmParsePosixZone(tz) : null;
    var date, gmtoff, dst, local;
    if (zone) {
      var o = quelmZoneOffset(zone, seconds);
      gmtoff = o.gmtoff;
      dst = o.dst;
      date = new Date((seconds + gmtoff) * 1000);
      local = {sec: date.getUTCSeconds(), min: date.getUTCMinutes(), hour: date.getUTCHours(),
               mday: date.getUTCDate(), mon: date.getUTCMonth(), year: date.getUTCFullYear(),
               wday: date.getUTCDay()};
      local.yday = Math.round((Date.UTC(local.year, local.mon, local.mday) - Date.UTC(local.year, 0, 1)) / 86400000);
    } else {
      date = new Date(seconds * 1000);
      local = {sec: date.getSeconds(), min: date.getMinutes(), hour: date.getHours(), mday: date.getDate(),
               mon: date.getMonth(), year: date.getFullYear(), wday: date.getDay()};
      var start = new Date(local.year, 0, 1);
      local.yday = ((date.getTime() - start.getTime()) / 86400000) | 0;
      gmtoff = -(date.getTimezoneOffset() * 60);
      var summerOffset = new Date(local.year, 6, 1).getTimezoneOffset();
      var winterOffset = start.getTimezoneOffset();
      dst = (summerOffset != winterOffset && date.getTimezoneOffset() == Math.min(winterOffset, summerOffset)) | 0;
    }
    {{{ makeSetValue('tmPtr', C_STRUCTS.tm.tm_sec, 'local.sec', 'i32') }}};
    {{{ makeSetValue('tmPtr', C_STRUCTS.tm.tm_min, 'local.min', 'i32') }}};
    {{{ makeSetValue('tmPtr', C_STRUCTS.tm.tm_hour, 'local.hour', 'i32') }}};
    {{{ makeSetValue('tmPtr', C_STRUCTS.tm.tm_mday, 'local.mday', 'i32') }}};
    {{{ makeSetValue('tmPtr', C_STRUCTS.tm.tm_mon, 'local.mon', 'i32') }}};
    {{{ makeSetValue('tmPtr', C_STRUCTS.tm.tm_year, 'local.year - 1900', 'i32') }}};
    {{{ makeSetValue('tmPtr', C_STRUCTS.tm.tm_wday, 'local.wday', 'i32') }}};
    {{{ makeSetValue('tmPtr', C_STRUCTS.tm.tm_yday, 'local.yday', 'i32') }}};
    {{{ makeSetValue('tmPtr', C_STRUCTS.tm.tm_gmtoff, 'gmtoff', 'i32') }}};
    {{{ makeSetValue('tmPtr', C_STRUCTS.tm.tm_isdst, 'dst', 'i32') }}};
  },
});
