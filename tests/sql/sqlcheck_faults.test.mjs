// Feeds the statement checker broken copies of real statements and expects each fault reported
// with its place: a non-zero exit and the message. Every case is a folder of one tree, checked by
// one run (the parser takes seconds to warm up). Run: node --test sqlcheck_faults.test.mjs
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, test } from 'node:test';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const checker = path.join(root, 'tools/sqlcheck/sqlcheck.js');
const SCHEMA = ['src/hostdb/sql/schema.sql', 'src/hostdb/sql/session/setup.sql'];
const REPORTS = 'src/reports/ph_register/sql';
const tmp = process.env.R10_TEST_TMP ?? os.tmpdir();
fs.mkdirSync(tmp, { recursive: true });
const work = fs.mkdtempSync(path.join(tmp, 'sqlcheck-'));
after(() => fs.rmSync(work, { recursive: true, force: true }));

// Folder `name` of a tree holds one statement of the folder `from` in both dialects, `edit` applied
// to the one of `dialect` (null: that file is removed).
function addCase(tree, name, { statement, dialect, edit, from = REPORTS }) {
  for (const d of ['oracle', 'sqlite']) {
    const target = path.join(tree, name, 'sql', d, `${statement}.sql`);
    fs.mkdirSync(path.dirname(target), { recursive: true });
    const text = fs.readFileSync(path.join(root, `${from}/${d}/${statement}.sql`), 'utf8');
    if (d !== dialect) fs.writeFileSync(target, text);
    else if (edit !== null) fs.writeFileSync(target, edit(text));
  }
}

function check(tree) {
  const schemaArgs = SCHEMA.flatMap((file) => ['--schema', path.join(root, file)]);
  return spawnSync(process.execPath, [checker, ...schemaArgs, tree], { encoding: 'utf8' });
}

// The 1-based line and column where `needle` starts in the untouched file.
function placeOf(statement, dialect, needle) {
  const text = fs.readFileSync(path.join(root, `${REPORTS}/${dialect}/${statement}.sql`), 'utf8');
  const before = text.slice(0, text.indexOf(needle));
  return `${before.split('\n').length}:${before.length - before.lastIndexOf('\n')}`;
}

const replaceFirst = (from, to) => (text) => {
  assert.ok(text.includes(from), `the fixture no longer contains ${from}`);
  return text.replace(from, to);
};

const cases = [
  {
    name: 'a syntax error is placed in the original text, after one-letter aliases',
    statement: 'Q_Lotes',
    dialect: 'oracle',
    edit: replaceFirst('R.ID_DIA = D.ID_DIA', 'R.ID_DIA = = D.ID_DIA'),
    expect: `sql/oracle/Q_Lotes.sql:${placeOf('Q_Lotes', 'oracle', 'D.ID_DIA')}: syntax error at '='`,
  },
  {
    name: 'a column the table does not have',
    statement: 'PesquisaCamara',
    dialect: 'oracle',
    edit: replaceFirst("C.TIPO_CAMARA = 'C'", "C.TIPO_CAMERA = 'C'"),
    expect:
      `sql/oracle/PesquisaCamara.sql:${placeOf('PesquisaCamara', 'oracle', 'C.TIPO_CAMARA')}: ` +
      'C.TIPO_CAMERA: CAMARA has no column TIPO_CAMERA',
  },
  {
    name: 'an alias reused in a subquery stands for the subquery table there',
    statement: 'PesquisaCamara',
    dialect: 'oracle',
    edit: replaceFirst('WHERE C.CHAVE = 1', 'WHERE C.ID_CAMARA = 1'),
    expect: 'C.ID_CAMARA: CLAUSULA_IN has no column ID_CAMARA',
  },
  {
    name: 'a column an inline view does not yield',
    statement: 'Q_Lotes',
    dialect: 'oracle',
    edit: replaceFirst('ORDER BY T.LOTE', 'ORDER BY T.LOTES'),
    expect: 'T.LOTES: the inline view has no column LOTES',
  },
  {
    name: 'an alias no table has',
    statement: 'PesquisaCamara',
    dialect: 'oracle',
    edit: replaceFirst('AND H.DATA_ABATE', 'AND HC.DATA_ABATE'),
    expect: 'HC.DATA_ABATE: no table or view is named HC here',
  },
  {
    name: 'a table outside the host contract',
    statement: 'CabecalhoLinha',
    dialect: 'oracle',
    edit: replaceFirst('vorna_pcp.linha_producao', 'vorna_pcp.linhas_producao'),
    expect: 'table VORNA_PCP.LINHAS_PRODUCAO is not one of the host contract',
  },
  {
    name: 'an inserted column the table does not have',
    statement: 'AddClausulaIn',
    from: 'src/data/sql',
    dialect: 'oracle',
    edit: replaceFirst('DATA , CARACTER )', 'DATA , CARATER )'),
    expect: 'CLAUSULA_IN has no column CARATER',
  },
  {
    name: 'a bind name the other dialect lacks',
    statement: 'CabecalhoLinha',
    dialect: 'sqlite',
    edit: replaceFirst(':id_linha_producao', ':linha'),
    expect:
      `sql/oracle/CabecalhoLinha.sql:${placeOf('CabecalhoLinha', 'oracle', ':id_linha_producao')}: ` +
      'binds :ID_LINHA_PRODUCAO, which',
  },
  {
    name: 'a statement without its twin',
    statement: 'CabecalhoLinha',
    dialect: 'sqlite',
    edit: null,
    expect: 'sql/oracle/CabecalhoLinha.sql:1:1: no twin in the other dialect',
  },
];

const broken = path.join(work, 'broken');
cases.forEach((c, i) => addCase(broken, `case${i}`, c));
const result = check(broken);

test('a broken tree fails the check', () => {
  assert.equal(result.status, 1, result.stderr);
});

cases.forEach((c, i) => {
  test(c.name, () => {
    const own = result.stderr.split('\n').filter((line) => line.startsWith(`case${i}/`));
    assert.ok(own.some((line) => line.includes(c.expect)), `expected "${c.expect}" in:\n${own.join('\n')}`);
  });
});

test('the untouched statements pass, bind names differing only in case included', () => {
  const clean = path.join(work, 'clean');
  const statements = new Map(cases.map((c) => [c.statement, c.from ?? REPORTS]));
  for (const [statement, from] of statements) {
    addCase(clean, statement, { statement, from, dialect: 'sqlite', edit: (text) => text.toUpperCase() });
  }
  const { status, stderr } = check(clean);
  assert.equal(status, 0, stderr);
});
