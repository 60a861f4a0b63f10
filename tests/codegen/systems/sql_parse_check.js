#!/usr/bin/env node
// Parses every statement of a generated script with node-sql-parser.
//
// Usage: node sql_parse_check.js SCRIPT SEPARATOR DATABASE
//
// The script is split as the program's script runner splits it (see sql_parse_check.py, which
// prints the same lines): "ok N", "ok N (comment only)" or "error N: message" per statement
// that holds more than blanks. The parser reads some statements it does not know as something
// else (a CREATE PROCEDURE as a variable assignment): a statement whose first word names a kind
// of statement the parser has must come back as that kind, or it counts as an error. Exit 1 when
// any statement is an error, 2 on a usage or reading error, 3 when the parser is not installed.
// The parser is looked up the usual way (NODE_PATH names the folder it was installed into).
'use strict';

const fs = require('fs');

function isBlank(c) { return c === ' ' || c === '\t'; }
function isLineEnd(c) { return c === '\r' || c === '\n'; }

// The offset of the next separator at or after start, or -1 (the runner's rule).
function findSeparator(source, start, mark) {
  const size = source.length;
  let at = start;
  let lineStart = true;
  while (at < size) {
    const c = source[at];
    if (lineStart && source.startsWith(mark, at)) {
      let ahead = at + mark.length;
      while (ahead < size && isBlank(source[ahead])) ++ahead;
      if (ahead >= size || isLineEnd(source[ahead])) return at;
    }
    if (isLineEnd(c)) { lineStart = true; ++at; continue; }
    if (isBlank(c)) { ++at; continue; }
    lineStart = false;
    if (c === '\'' || c === '"' || c === '`') {
      let close = at + 1;
      for (;;) {
        close = source.indexOf(c, close);
        if (close < 0) return -1;
        if (close + 1 < size && source[close + 1] === c) { close += 2; continue; }
        break;
      }
      at = close + 1;
      continue;
    }
    if (source.startsWith('--', at)) {
      const ends = [source.indexOf('\r', at + 2), source.indexOf('\n', at + 2)].filter((p) => p >= 0);
      if (ends.length === 0) return -1;
      at = Math.min(...ends);
      continue;
    }
    if (source.startsWith('/*', at)) {
      const close = source.indexOf('*/', at + 2);
      if (close < 0) return -1;
      at = close + 2;
      continue;
    }
    ++at;
  }
  return -1;
}

function splitScript(source, mark) {
  const pieces = [];
  let position = 0;
  for (;;) {
    const found = mark ? findSeparator(source, position, mark) : -1;
    if (found < 0) { pieces.push(source.slice(position)); break; }
    pieces.push(source.slice(position, found));
    position = found + mark.length;
  }
  return pieces.filter((piece) => piece.replace(/[ \t\r\n]/g, '') !== '');
}

function withoutComments(text) {
  let result = '';
  let at = 0;
  const size = text.length;
  while (at < size) {
    const c = text[at];
    if (c === '\'' || c === '"' || c === '`') {
      let close = at + 1;
      for (;;) {
        close = text.indexOf(c, close);
        if (close < 0) { close = size - 1; break; }
        if (close + 1 < size && text[close + 1] === c) { close += 2; continue; }
        break;
      }
      result += text.slice(at, close + 1);
      at = close + 1;
    } else if (text.startsWith('--', at)) {
      const ends = [text.indexOf('\r', at), text.indexOf('\n', at)].filter((p) => p >= 0);
      at = ends.length ? Math.min(...ends) : size;
    } else if (text.startsWith('/*', at)) {
      const close = text.indexOf('*/', at + 2);
      at = close < 0 ? size : close + 2;
    } else {
      result += c;
      ++at;
    }
  }
  return result;
}

// The kinds of statement the parser's tree names, by the statement's first word.
const kinds = {
  ALTER: 'alter', CREATE: 'create', DECLARE: 'declare', DELETE: 'delete', DROP: 'drop',
  EXEC: 'exec', EXECUTE: 'exec', IF: 'if', INSERT: 'insert', SELECT: 'select', SET: 'set',
  TRUNCATE: 'truncate', UPDATE: 'update',
};

function firstLine(text) {
  const line = text.split(/\r?\n|\r/).find((l) => l.trim() !== '');
  return line ? line.trim().slice(0, 80) : '';
}

function oneLine(message) { return String(message).split(/\s+/).join(' ').trim(); }

// null when the parser reads the statement as what it is, else the reason.
function check(parser, statement, database) {
  let tree;
  try {
    tree = parser.astify(statement, { database });
  } catch (error) {
    return oneLine(error.message);
  }
  const first = Array.isArray(tree) ? tree[0] : tree;
  const word = (withoutComments(statement).trim().match(/^[A-Za-z]+/) || [''])[0].toUpperCase();
  const expected = kinds[word];
  const got = first && (first.type || (first.stmt && first.stmt.type));
  if (expected && got !== expected) return `misread: a ${word} statement read as "${got}"`;
  return null;
}

function main(argv) {
  if (argv.length !== 5) {
    process.stderr.write('usage: node sql_parse_check.js SCRIPT SEPARATOR DATABASE\n');
    return 2;
  }
  const [path, mark, database] = argv.slice(2);
  let Parser;
  try {
    ({ Parser } = require('node-sql-parser'));
  } catch (error) {
    process.stderr.write(`node-sql-parser is not installed: ${oneLine(error.message)}\n`);
    return 3;
  }
  let source;
  try {
    source = fs.readFileSync(path, 'utf8');
  } catch (error) {
    process.stderr.write(`cannot read ${path}: ${oneLine(error.message)}\n`);
    return 2;
  }
  const parser = new Parser();
  let failed = false;
  splitScript(source, mark).forEach((statement, index) => {
    const number = index + 1;
    if (withoutComments(statement).replace(/[ \t\r\n]/g, '') === '') {
      console.log(`ok ${number} (comment only)`);
      return;
    }
    const reason = check(parser, statement, database);
    if (reason === null) {
      console.log(`ok ${number}`);
    } else {
      failed = true;
      console.log(`error ${number}: ${reason} [${firstLine(statement)}]`);
    }
  });
  return failed ? 1 : 0;
}

process.exitCode = main(process.argv);
